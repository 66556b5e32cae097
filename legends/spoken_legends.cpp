#include "legends/spoken_legends.h"

namespace {

struct SpokenRow {
  std::string_view legend;
  std::string_view spoken;
};

// clang-format off
constexpr SpokenRow kSpoken[] = {
  {"brk", "Pause Break"},
  {"pau", "Pause"},
  {"`", "Grave accent"},
  {"~", "Tilde"},
  {"!", "Exclamation mark"},
  {"@", "At sign"},
  {"#", "Number sign"},
  {"$", "Dollar sign"},
  {"%", "Percent sign"},
  {"^", "Caret"},
  {"&&", "Ampersand"},
  {"*", "Asterisk"},
  {"(", "Left parenthesis"},
  {")", "Right parenthesis"},
  {"-", "Minus"},
  {"_", "Underscore"},
  {"=", "Equals"},
  {"+", "Plus"},
  {"[", "Left bracket"},
  {"]", "Right bracket"},
  {"{", "Left brace"},
  {"}", "Right brace"},
  {"\\", "Backslash"},
  {"|", "Vertical bar"},
  {";", "Semicolon"},
  {":", "Colon"},
  {"'", "Apostrophe"},
  {"\"", "Quotation mark"},
  {",", "Comma"},
  {"<", "Less than"},
  {".", "Period"},
  {">", "Greater than"},
  {"/", "Slash"},
  {"?", "Question mark"},
};
// clang-format on

constexpr std::string_view kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";

}  // namespace

std::optional<std::string_view> SpokenLegend(std::string_view legend) {
  if (legend.size() == 1) {
    const char c = legend[0];
    if (c >= 'a' && c <= 'z') return kCapitals.substr(static_cast<std::size_t>(c - 'a'), 1);
    if (c >= 'A' && c <= 'Z') return kCapitals.substr(static_cast<std::size_t>(c - 'A'), 1);
    if (c >= '0' && c <= '9') return kDigits.substr(static_cast<std::size_t>(c - '0'), 1);
  }
  for (const SpokenRow& row : kSpoken) {
    if (row.legend == legend) return row.spoken;
  }
  return std::nullopt;
}
