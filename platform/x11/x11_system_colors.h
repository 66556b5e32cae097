#pragma once

#include <cstdint>

#include "toolkit/colors.h"

// Colours as X11 takes them: 0xRRGGBB.
using Rgb = std::uint32_t;

// A toolkit colour as the keyboard paints it on X11: a fixed colour as it is, a system colour
// from one fixed scheme, as X11 has no system colours to follow.
Rgb RgbOf(TColor color);

// The shades of a raised button's face and edges, in the same scheme.
namespace button_shades {
inline constexpr Rgb kFace = 0xF0F0F0;
inline constexpr Rgb kHighlight = 0xFFFFFF;
inline constexpr Rgb kLight = 0xE3E3E3;
inline constexpr Rgb kShadow = 0xA0A0A0;
inline constexpr Rgb kDarkShadow = 0x696969;
inline constexpr Rgb kText = 0x000000;
}  // namespace button_shades
