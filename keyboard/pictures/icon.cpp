#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "keyboard/pictures.h"

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;

// Each character of the drawings names a part of the picture, not a colour, so one drawing
// serves every depth: `full` is what the 8- and 32-bit images show, `vga` the nearest colour of
// the sixteen standard ones for the 4-bit images.
struct Shade {
  char part;
  std::uint32_t full;
  std::uint32_t vga;
};

// clang-format off
constexpr std::array kShades{
    Shade{'.', 0x000000, 0x000000},  // nothing: left transparent
    Shade{'K', 0x2B303A, 0x000000},  // monitor casing
    Shade{'G', 0x5A6270, 0x808080},  // light catching the casing, and the power lamp
    Shade{'B', 0x1F5FD0, 0x0000FF},  // screen
    Shade{'b', 0x1644A0, 0x000080},  // screen corner away from the light
    Shade{'L', 0x8FCCFF, 0x00FFFF},  // glare on the glass
    Shade{'S', 0xA8B0BC, 0xC0C0C0},  // stand
    Shade{'s', 0x6A7280, 0x808080},  // shadow under the monitor on the stand
    Shade{'O', 0x2B303A, 0x000000},  // keyboard outline
    Shade{'C', 0x7C8492, 0x808080},  // keyboard case between the keys
    Shade{'c', 0x555C68, 0x000000},  // front edge of the keyboard
    Shade{'W', 0xF6F7F9, 0xFFFFFF},  // key top
    Shade{'k', 0xC4CAD2, 0xC0C0C0},  // key side
};
// clang-format on

consteval std::uint32_t Paint(char part, bool vga) {
  if (part == '.') return 0;
  for (const Shade& shade : kShades) {
    if (shade.part == part) return kOpaque | (vga ? shade.vga : shade.full);
  }
  throw "an icon drawing uses a character without a shade";
}

template <int N>
using Pixels = std::array<std::uint32_t, static_cast<std::size_t>(N) * N>;

template <int N>
consteval Pixels<N> FromArt(const std::array<std::string_view, N>& rows, bool vga) {
  Pixels<N> pixels{};
  for (int y = 0; y < N; ++y) {
    const std::string_view row = rows[static_cast<std::size_t>(y)];
    if (row.size() != static_cast<std::size_t>(N)) throw "an icon row has the wrong width";
    for (int x = 0; x < N; ++x) {
      pixels[static_cast<std::size_t>(y * N + x)] = Paint(row[static_cast<std::size_t>(x)], vga);
    }
  }
  return pixels;
}

// The small sizes are drawn on their own rather than scaled: at 16 pixels a keyboard only reads
// as one with its keys placed by hand.
// clang-format off
constexpr std::array<std::string_view, 16> kArt16{
    ".KKKKKKKKKKKKKK.",
    ".KLLBBBBBBBBBBK.",
    ".KLBBBBBBBBBBBK.",
    ".KBBBBBBBBBBBBK.",
    ".KBBBBBBBBBBBbK.",
    ".KBBBBBBBBBBbbK.",
    ".KBBBBBBBBBbbbK.",
    ".KKKKKKKKKKKKKK.",
    "......KSSK......",
    "..OOOOOOOOOOOO..",
    ".OWWCWWCWWCWWCO.",
    ".OkkCkkCkkCkkCO.",
    ".OCWWCWWWWWCWWO.",
    "OCCkkCkkkkkCkkCO",
    "OOOOOOOOOOOOOOOO",
    "................",
};

constexpr std::array<std::string_view, 32> kArt32{
    "................................",
    "..KKKKKKKKKKKKKKKKKKKKKKKKKKKK..",
    ".KGGGGGGGGGGGGGGGGGGGGGGGGGGGGK.",
    ".KGBBBBBLLLBLBBBBBBBBBBBBBBBBKK.",
    ".KGBBBBLLLBLBBBBBBBBBBBBBBBBBKK.",
    ".KGBBBLLLBLBBBBBBBBBBBBBBBBBBKK.",
    ".KGBBLLLBLBBBBBBBBBBBBBBBBBBBKK.",
    ".KGBLLLBLBBBBBBBBBBBBBBBBBBBBKK.",
    ".KGLLLBLBBBBBBBBBBBBBBBBBBBBBKK.",
    ".KGLLBLBBBBBBBBBBBBBBBBBBBBBbKK.",
    ".KGLBLBBBBBBBBBBBBBBBBBBBBBbbKK.",
    ".KGBLBBBBBBBBBBBBBBBBBBBBBbbbKK.",
    ".KGLBBBBBBBBBBBBBBBBBBBBBbbbbKK.",
    ".KGBBBBBBBBBBBBBBBBBBBBBbbbbbKK.",
    ".KGBBBBBBBBBBBBBBBBBBBBbbbbbbKK.",
    ".KGBBBBBBBBBBBBBBBBBBBbbbbbbbKK.",
    ".KGKKKKKKKKKKKKKKKKKKKKKKKKKKKK.",
    ".KKKKKKKKKKKKKKGGKKKKKKKKKKKKKK.",
    "..KKKKKKKKKKKKKKKKKKKKKKKKKKKK..",
    "............KssssssK............",
    "............KSSSSSSK............",
    "........KKKKKKKKKKKKKKKK........",
    "....OOOOOOOOOOOOOOOOOOOOOOOO....",
    "....OCWWCWWCWWCWWCWWCWWCWWCO....",
    "...OCCkkCkkCkkCkkCkkCkkCkkCCO...",
    "...OCWWWCWWCWWCWWCWWCWWCWWWCO...",
    "..OCCkkkCkkCkkCkkCkkCkkCkkkCCO..",
    "..OCWWWCWWCWWWWWWWWWWCWWCWWWCO..",
    ".OCCkkkCkkCkkkkkkkkkkCkkCkkkCCO.",
    ".OCCCCCCCCCCCCCCCCCCCCCCCCCCCCO.",
    ".OccccccccccccccccccccccccccccO.",
    ".OOOOOOOOOOOOOOOOOOOOOOOOOOOOOO.",
};

constexpr std::array<std::string_view, 48> kArt48{
    "................................................",
    "................................................",
    "...KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK...",
    "..KGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGK..",
    "..KGKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK..",
    "..KGKBBBBBBBBLLLLBLLBBBBBBBBBBBBBBBBBBBBBBBKKK..",
    "..KGKBBBBBBBLLLLBLLBBBBBBBBBBBBBBBBBBBBBBBBKKK..",
    "..KGKBBBBBBLLLLBLLBBBBBBBBBBBBBBBBBBBBBBBBBKKK..",
    "..KGKBBBBBLLLLBLLBBBBBBBBBBBBBBBBBBBBBBBBBBKKK..",
    "..KGKBBBBLLLLBLLBBBBBBBBBBBBBBBBBBBBBBBBBBBKKK..",
    "..KGKBBBLLLLBLLBBBBBBBBBBBBBBBBBBBBBBBBBBBBKKK..",
    "..KGKBBLLLLBLLBBBBBBBBBBBBBBBBBBBBBBBBBBBBBKKK..",
    "..KGKBLLLLBLLBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBKKK..",
    "..KGKLLLLBLLBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBKKK..",
    "..KGKLLLBLLBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBKKK..",
    "..KGKLLBLLBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbKKK..",
    "..KGKLBLLBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbbKKK..",
    "..KGKBLLBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbbbKKK..",
    "..KGKLLBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbbbbKKK..",
    "..KGKLBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbbbbbKKK..",
    "..KGKBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbbbbbbKKK..",
    "..KGKBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbbbbbbbKKK..",
    "..KGKBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbbbbbbbbKKK..",
    "..KGKBBBBBBBBBBBBBBBBBBBBBBBBBBBBBbbbbbbbbbKKK..",
    "..KGKBBBBBBBBBBBBBBBBBBBBBBBBBBBBbbbbbbbbbbKKK..",
    "..KGKBBBBBBBBBBBBBBBBBBBBBBBBBBBbbbbbbbbbbbKKK..",
    "..KGKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK..",
    "..KGKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK..",
    "..KKKKKKKKKKKKKKKKKKKKKKGGKKKKKKKKKKKKKKKKKKKK..",
    "..KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK..",
    "...KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK...",
    "..................KssssssssssK..................",
    "..................KSSSSSSSSSSK..................",
    "..................KSSSSSSSSSSK..................",
    ".............KKKKKKKKKKKKKKKKKKKKKK.............",
    "......OOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOO......",
    ".....OCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCO.....",
    ".....OCWWWCWWWCWWWCWWWCWWWCWWWCWWWCWWWWWWCO.....",
    "....OCCkkkCkkkCkkkCkkkCkkkCkkkCkkkCkkkkkkCCO....",
    "....OCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCO....",
    "...OCWWWWWWCWWWCWWWCWWWCWWWCWWWCWWWCWWWCWWWCO...",
    "...OCkkkkkkCkkkCkkkCkkkCkkkCkkkCkkkCkkkCkkkCO...",
    "..OCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCO..",
    "..OCWWWWCWWWCWWWWWWWWWWWWWWWWWWWWWWCWWWCWWWWCO..",
    ".OCCkkkkCkkkCkkkkkkkkkkkkkkkkkkkkkkCkkkCkkkkCCO.",
    ".OccccccccccccccccccccccccccccccccccccccccccccO.",
    ".OOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOO.",
    "................................................",
};
// clang-format on

constexpr Pixels<16> kFull16 = FromArt<16>(kArt16, false);
constexpr Pixels<32> kFull32 = FromArt<32>(kArt32, false);
constexpr Pixels<48> kFull48 = FromArt<48>(kArt48, false);
constexpr Pixels<16> kVga16 = FromArt<16>(kArt16, true);
constexpr Pixels<32> kVga32 = FromArt<32>(kArt32, true);

// The drawings use far fewer than 256 colours, so the 8-bit images show the same pixels as the
// 32-bit ones. Order: 8-bit 16, 32, 48; 32-bit 16, 32, 48; 4-bit 16, 32. The icon file keeps it.
constexpr std::array kImages{
    IconImage{16, 8, Picture{16, 16, kFull16}},  IconImage{32, 8, Picture{32, 32, kFull32}},
    IconImage{48, 8, Picture{48, 48, kFull48}},  IconImage{16, 32, Picture{16, 16, kFull16}},
    IconImage{32, 32, Picture{32, 32, kFull32}}, IconImage{48, 32, Picture{48, 48, kFull48}},
    IconImage{16, 4, Picture{16, 16, kVga16}},   IconImage{32, 4, Picture{32, 32, kVga32}},
};

}  // namespace

std::span<const IconImage> ProgramIconImages() {
  return kImages;
}
