#include "legends/legend_table.h"

#include <iterator>

#include "keyboard/tavro1.h"

namespace {

constexpr auto P = LegendGroup::Pause;
constexpr auto L = LegendGroup::Letter;
constexpr auto S = LegendGroup::Symbol;

// The push button reads "&" as an accelerator mark, so a literal one is written "&&".
constexpr std::string_view kAmpersand = "&&";
constexpr char kDoubleQuote[] = {34};

// clang-format off
constexpr LegendRow kLegends[] = {
  {&TForm1::Button16, P, "brk", "pau"},
  {&TForm1::Button17, S, "`", "~"},
  {&TForm1::Button18, S, "1", "!"},
  {&TForm1::Button19, S, "2", "@"},
  {&TForm1::Button20, S, "3", "#"},
  {&TForm1::Button21, S, "4", "$"},
  {&TForm1::Button22, S, "5", "%"},
  {&TForm1::Button23, S, "6", "^"},
  {&TForm1::Button24, S, "7", kAmpersand},
  {&TForm1::Button25, S, "8", "*"},
  {&TForm1::Button26, S, "9", "("},
  {&TForm1::Button27, S, "0", ")"},
  {&TForm1::Button28, S, "-", "_"},
  {&TForm1::Button29, S, "=", "+"},
  {&TForm1::Button39, L, "q", "Q"},
  {&TForm1::Button40, L, "w", "W"},
  {&TForm1::Button41, L, "e", "E"},
  {&TForm1::Button42, L, "r", "R"},
  {&TForm1::Button43, L, "t", "T"},
  {&TForm1::Button44, L, "y", "Y"},
  {&TForm1::Button45, L, "u", "U"},
  {&TForm1::Button46, L, "i", "I"},
  {&TForm1::Button47, L, "o", "O"},
  {&TForm1::Button48, L, "p", "P"},
  {&TForm1::Button49, S, "[", "{"},
  {&TForm1::Button50, S, "]", "}"},
  {&TForm1::Button51, S, std::nullopt, "|"},
  {&TForm1::Button60, L, "a", "A"},
  {&TForm1::Button61, L, "s", "S"},
  {&TForm1::Button62, L, "d", "D"},
  {&TForm1::Button63, L, "f", "F"},
  {&TForm1::Button64, L, "g", "G"},
  {&TForm1::Button65, L, "h", "H"},
  {&TForm1::Button66, L, "j", "J"},
  {&TForm1::Button67, L, "k", "K"},
  {&TForm1::Button68, L, "l", "L"},
  {&TForm1::Button69, S, ";", ":"},
  {&TForm1::Button70, S, "'", std::string_view(kDoubleQuote, 1)},
  {&TForm1::Button76, L, "z", "Z"},
  {&TForm1::Button77, L, "x", "X"},
  {&TForm1::Button78, L, "c", "C"},
  {&TForm1::Button79, L, "v", "V"},
  {&TForm1::Button80, L, "b", "B"},
  {&TForm1::Button81, L, "n", "N"},
  {&TForm1::Button82, L, "m", "M"},
  {&TForm1::Button83, S, ",", "<"},
  {&TForm1::Button84, S, ".", ">"},
  {&TForm1::Button85, S, "/", "?"},
};
// clang-format on

static_assert(std::size(kLegends) == 48);

}  // namespace

std::span<const LegendRow> LegendTable() {
  return kLegends;
}
