#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "keyboard/pictures.h"

namespace {

constexpr int kWidth = 65;
constexpr int kHeight = 27;

// The keycap is lit from the top left: a highlight on the top face's upper and left edges, a
// darker skirt in front. Its legend is a hair off white because pure white is the ground, which
// the window leaves undrawn.
consteval std::uint32_t LogoColor(char c) {
  switch (c) {
    case '.':
      return 0xFFFFFF;
    case 'k':
      return 0x1E3A6E;
    case 's':
      return 0x3566B8;
    case 'd':
      return 0x284F94;
    case 't':
      return 0x5B92E5;
    case 'h':
      return 0x8DB6F2;
    case 'w':
      return 0xFEFEFE;
    case 'x':
      return 0x33363D;
    default:
      throw "the logo drawing uses a character without a colour";
  }
}

constexpr std::size_t kPixelCount = static_cast<std::size_t>(kWidth) * kHeight;
using Pixels = std::array<std::uint32_t, kPixelCount>;

consteval Pixels FromArt(const std::array<std::string_view, kHeight>& rows) {
  Pixels pixels{};
  for (int y = 0; y < kHeight; ++y) {
    const std::string_view row = rows[static_cast<std::size_t>(y)];
    if (row.size() != static_cast<std::size_t>(kWidth)) throw "a logo row has the wrong width";
    for (int x = 0; x < kWidth; ++x) {
      pixels[static_cast<std::size_t>(y * kWidth + x)] =
          LogoColor(row[static_cast<std::size_t>(x)]);
    }
  }
  return pixels;
}

// clang-format off
constexpr Pixels kLogoPixels = FromArt({
    ".................................................................",
    ".....kkkkkkkkkkkkkkk.............................................",
    "...kksskkkkkkkkkkksskk...........................................",
    "..ksskhhhhhhhhhhhhhkssk..........................................",
    "..ksshtttttttttttttkssk..........................................",
    ".ksskhttttttttttttttkssk.........................................",
    ".ksskhttttttttttttttkssk...xx....................................",
    ".ksskhttwwttttttttttkssk...xx....................................",
    ".ksskhttwwttttttttttkssk...xx....................................",
    ".ksskhttwwttttttttttkssk...xx...............................xx...",
    ".ksskhttwwttttttttttkssk...xx...............................xx...",
    ".ksskhttwwttttttttttkssk...xx..xx..xx..x.xxx.xxx....xxxx....xx...",
    ".ksskhttwwttttttttttkssk...xx..xx..xx..xxxxxxxxxx..xxxxxx..xxxxx.",
    ".ksskhttwwttttttttttkssk...xx..xx..xx..xx..xx..xx..xx..xx..xxxxx.",
    ".ksskhttwwwwwwwwttttkssk...xx..xx..xx..xx..xx..xx..xx..xx...xx...",
    ".ksskhttwwwwwwwwttttkssk...xx..xx..xx..xx..xx..xx..xxxxxx...xx...",
    ".ksskhttttttttttttttkssk...xx..xx..xx..xx..xx..xx..xxxxxx...xx...",
    ".ksskhttttttttttttttkssk...xx..xx..xx..xx..xx..xx..xx.......xx...",
    ".ksssktttttttttttttksssk...xx..xx..xx..xx..xx..xx..xx.......xx...",
    ".kdddkktttttttttttkkdddk...xx..xxxxxx..xx..xx..xx..xxxxxx...xxxx.",
    ".kdddddkkkkkkkkkkkdddddk...xx...xxxxx..xx..xx..xx...xxxxx....xxx.",
    ".kdddddddddddddddddddddk.........................................",
    "..kdddddddddddddddddddk..........................................",
    "..kdddddddddddddddddddk..........................................",
    "...kkdddddddddddddddkk...........................................",
    ".....kkkkkkkkkkkkkkk.............................................",
    ".................................................................",
});
// clang-format on

}  // namespace

const Picture kLogoPicture{kWidth, kHeight, kLogoPixels};
