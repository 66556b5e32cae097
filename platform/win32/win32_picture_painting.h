#pragma once

#include "platform/win32/win32_api.h"
#include "toolkit/picture.h"

// Draws the picture into `target`, stretched to fill it, leaving the pixels of its transparent
// colour undrawn: at a whole factor pixel for pixel (a 2x screen shows each pixel as a crisp
// 2x2 block), at any other factor smoothed.
void DrawTransparentPicture(HDC dc, const Picture& picture, const RECT& target);
