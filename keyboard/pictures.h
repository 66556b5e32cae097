#pragma once

#include <span>

#include "toolkit/picture.h"

// The pictures the window shows, drawn for this program and kept as data. Glyph and logo pixels
// are 0x00RRGGBB on a white or near-white ground (drawn transparent through their bottom-left
// pixel); icon pixels are 0xAARRGGBB, alpha 0 for transparent.
extern const Picture kWindowsLogoGlyph;  // 16 x 17: four waving window panes
extern const Picture kMenuGlyph;         // 15 x 16: a menu sheet with a pointer
extern const Picture kUpArrowGlyph;      // 20 x 19
extern const Picture kLeftArrowGlyph;    // 19 x 20
extern const Picture kDownArrowGlyph;    // 20 x 19
extern const Picture kRightArrowGlyph;   // 19 x 20
extern const Picture kLogoPicture;       // 65 x 27, 24-bit colour on white

// One image of the program icon: a monitor with a keyboard before it. `bitsPerPixel` is the
// colour depth it is stored with in the icon file (4, 8 or 32); its pixels use only colours
// that depth can hold.
struct IconImage {
  int size;
  int bitsPerPixel;
  Picture picture;
};

// The eight images: 16, 32 and 48 pixels in 8 and 32 bits, 16 and 32 pixels in 4 bits.
std::span<const IconImage> ProgramIconImages();
