#include "legends/legend_keys.h"

#include <string>

#include "legends/legend_table.h"
#include "toolkit/exception.h"

namespace {

template <class Control>
Control& Find(const TForm& form, std::string_view name) {
  Control* control = form.FindControlOf<Control>(name);
  if (control == nullptr) throw Exception("the form has no legend control " + std::string(name));
  return *control;
}

std::array<TButton*, kLegendKeyCount> FindKeys(const TForm& form) {
  std::array<TButton*, kLegendKeyCount> keys{};
  const auto table = LegendTable();
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = &Find<TButton>(form, table[i].control);
  return keys;
}

}  // namespace

LegendKeys::LegendKeys(const TForm& form)
    : LeftShift(Find<TSpeedButton>(form, "LeftShift")),
      Button59(Find<TButton>(form, "Button59")),
      Rshift(Find<TSpeedButton>(form, "Rshift")),
      Button87(Find<TButton>(form, "Button87")),
      keys(FindKeys(form)) {}
