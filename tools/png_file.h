#pragma once

#include <vector>

#include "toolkit/picture.h"

// A PNG file of a picture whose pixels are 0xAARRGGBB: 8-bit RGBA, not interlaced. The image
// data is zlib-wrapped deflate in stored blocks, so no compressor is needed; icons are small.
std::vector<unsigned char> EncodePng(const Picture& picture);
