#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "keyboard/pictures.h"

namespace {

constexpr std::size_t PixelCount(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

template <int W, int H>
using Pixels = std::array<std::uint32_t, PixelCount(W, H)>;

// The glyphs are black line art. 'o' is white inside the figure (the pointer's body), kept apart
// from the '.' ground so the drawing reads right; being white, it too shows the key beneath.
consteval std::uint32_t GlyphColor(char c) {
  switch (c) {
    case '.':
      return 0xFFFFFF;
    case 'o':
      return 0xFFFFFF;
    case '#':
      return 0x000000;
    default:
      throw "a glyph drawing uses a character without a colour";
  }
}

template <int W, int H>
consteval Pixels<W, H> FromArt(const std::array<std::string_view, H>& rows) {
  Pixels<W, H> pixels{};
  for (int y = 0; y < H; ++y) {
    const std::string_view row = rows[static_cast<std::size_t>(y)];
    if (row.size() != static_cast<std::size_t>(W)) throw "a glyph row has the wrong width";
    for (int x = 0; x < W; ++x) {
      pixels[static_cast<std::size_t>(y * W + x)] = GlyphColor(row[static_cast<std::size_t>(x)]);
    }
  }
  if (pixels[static_cast<std::size_t>((H - 1) * W)] != 0xFFFFFF) {
    throw "the bottom-left pixel must be the white ground";
  }
  return pixels;
}

// A quarter turn anticlockwise: what pointed up then points left.
template <int W, int H>
consteval Pixels<H, W> TurnAnticlockwise(const Pixels<W, H>& source) {
  Pixels<H, W> turned{};
  for (int y = 0; y < W; ++y) {
    for (int x = 0; x < H; ++x) {
      turned[static_cast<std::size_t>(y * H + x)] =
          source[static_cast<std::size_t>(x * W + (W - 1 - y))];
    }
  }
  return turned;
}

// clang-format off
constexpr auto kWindowsLogoPixels = FromArt<16, 17>({
    "................",
    "...........###..",
    "...####.#######.",
    ".######.#######.",
    ".######.#######.",
    ".######.#######.",
    ".######.#######.",
    ".######.###...#.",
    ".##........###..",
    "...####.#######.",
    ".######.#######.",
    ".######.#######.",
    ".######.#######.",
    ".######.#######.",
    ".######.###...#.",
    ".##.............",
    "................",
});

constexpr auto kMenuPixels = FromArt<15, 16>({
    "...............",
    ".#########.....",
    ".#.......#.....",
    ".#.#####.#.....",
    ".#.......#.....",
    ".#.#####.#.....",
    ".#.......#.....",
    ".#.###.#.#.....",
    ".#.....###.....",
    ".#.###.#o#.....",
    ".#.....#oo#....",
    ".#.....#ooo#...",
    ".#######oooo#..",
    ".......#oo###..",
    ".......#o##o#..",
    ".......##..##..",
});

constexpr auto kUpArrowPixels = FromArt<20, 19>({
    "....................",
    ".........##.........",
    "........####........",
    ".......######.......",
    "......########......",
    ".....##########.....",
    "....############....",
    ".........##.........",
    ".........##.........",
    ".........##.........",
    ".........##.........",
    ".........##.........",
    ".........##.........",
    ".........##.........",
    ".........##.........",
    ".........##.........",
    ".........##.........",
    ".........##.........",
    "....................",
});
// clang-format on

constexpr auto kLeftArrowPixels = TurnAnticlockwise<20, 19>(kUpArrowPixels);
constexpr auto kDownArrowPixels = TurnAnticlockwise<19, 20>(kLeftArrowPixels);
constexpr auto kRightArrowPixels = TurnAnticlockwise<20, 19>(kDownArrowPixels);

}  // namespace

const Picture kWindowsLogoGlyph{16, 17, kWindowsLogoPixels};
const Picture kMenuGlyph{15, 16, kMenuPixels};
const Picture kUpArrowGlyph{20, 19, kUpArrowPixels};
const Picture kLeftArrowGlyph{19, 20, kLeftArrowPixels};
const Picture kDownArrowGlyph{20, 19, kDownArrowPixels};
const Picture kRightArrowGlyph{19, 20, kRightArrowPixels};
