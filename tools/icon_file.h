#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "keyboard/pictures.h"

// The sixteen colours every display can show (0xRRGGBB), in the order Windows numbers them: the
// palette of each 4-bit image.
inline constexpr std::array<std::uint32_t, 16> kVgaPalette{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// A Windows icon file holding `images` in the order given. 4- and 8-bit images become paletted
// bitmaps, 32-bit ones BGRA bitmaps; each has a mask marking its alpha-0 pixels transparent.
// Throws std::invalid_argument for an image its depth cannot hold: a size that is not its
// picture's, a colour outside the VGA palette at 4 bits, more than 256 colours at 8 bits, or
// partial alpha below 32 bits.
std::vector<unsigned char> EncodeIcon(std::span<const IconImage> images);
