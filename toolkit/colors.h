#pragma once

#include <cstdint>

// Colours as the toolkit names them: 0x00BBGGRR for a fixed colour, or a system colour with the
// top bit set whose value the platform looks up.
using TColor = std::uint32_t;

inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clHighlight = 0x8000000D;
inline constexpr TColor clWindowText = 0x80000008;
inline constexpr TColor clBtnFace = 0x8000000F;

inline constexpr bool IsSystemColor(TColor color) {
  return (color & 0x80000000u) != 0;
}
