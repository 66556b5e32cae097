#include "legends/legend_table.h"

#include <iterator>

namespace {

constexpr auto P = LegendGroup::Pause;
constexpr auto L = LegendGroup::Letter;
constexpr auto S = LegendGroup::Symbol;

// The push button reads "&" as an accelerator mark, so a literal one is written "&&".
constexpr std::string_view kAmpersand = "&&";
constexpr char kDoubleQuote[] = {34};

// clang-format off
constexpr LegendRow kLegends[] = {
  {"Button16", P, "brk", "pau"},
  {"Button17", S, "`", "~"},
  {"Button18", S, "1", "!"},
  {"Button19", S, "2", "@"},
  {"Button20", S, "3", "#"},
  {"Button21", S, "4", "$"},
  {"Button22", S, "5", "%"},
  {"Button23", S, "6", "^"},
  {"Button24", S, "7", kAmpersand},
  {"Button25", S, "8", "*"},
  {"Button26", S, "9", "("},
  {"Button27", S, "0", ")"},
  {"Button28", S, "-", "_"},
  {"Button29", S, "=", "+"},
  {"Button39", L, "q", "Q"},
  {"Button40", L, "w", "W"},
  {"Button41", L, "e", "E"},
  {"Button42", L, "r", "R"},
  {"Button43", L, "t", "T"},
  {"Button44", L, "y", "Y"},
  {"Button45", L, "u", "U"},
  {"Button46", L, "i", "I"},
  {"Button47", L, "o", "O"},
  {"Button48", L, "p", "P"},
  {"Button49", S, "[", "{"},
  {"Button50", S, "]", "}"},
  {"Button51", S, std::nullopt, "|"},
  {"Button60", L, "a", "A"},
  {"Button61", L, "s", "S"},
  {"Button62", L, "d", "D"},
  {"Button63", L, "f", "F"},
  {"Button64", L, "g", "G"},
  {"Button65", L, "h", "H"},
  {"Button66", L, "j", "J"},
  {"Button67", L, "k", "K"},
  {"Button68", L, "l", "L"},
  {"Button69", S, ";", ":"},
  {"Button70", S, "'", std::string_view(kDoubleQuote, 1)},
  {"Button76", L, "z", "Z"},
  {"Button77", L, "x", "X"},
  {"Button78", L, "c", "C"},
  {"Button79", L, "v", "V"},
  {"Button80", L, "b", "B"},
  {"Button81", L, "n", "N"},
  {"Button82", L, "m", "M"},
  {"Button83", S, ",", "<"},
  {"Button84", S, ".", ">"},
  {"Button85", S, "/", "?"},
};
// clang-format on

static_assert(std::size(kLegends) == kLegendKeyCount);

}  // namespace

std::span<const LegendRow> LegendTable() {
  return kLegends;
}
