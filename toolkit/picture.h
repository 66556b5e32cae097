#pragma once

#include <cstdint>
#include <span>

// A bitmap as the program keeps it: rows from the top, each pixel 0xRRGGBB. Where a picture is
// drawn transparent, the colour of its bottom-left pixel is left undrawn.
struct Picture {
  int width;
  int height;
  std::span<const std::uint32_t> pixels;

  constexpr std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y * width + x)];
  }
  constexpr std::uint32_t TransparentColor() const { return At(0, height - 1); }
};
