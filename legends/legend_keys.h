#pragma once

#include <array>

#include "legends/legend_table.h"
#include "toolkit/form.h"
#include "toolkit/widgets.h"

// The controls the legend updates write, found once by name on the form that owns them, so an
// update never searches: the three styled keys, the backslash holder whose caption is
// Button51's base legend, and the 48 legend keys in the legend table's order.
class LegendKeys {
 public:
  // Fails with an Exception naming the control if the form lacks one or it is of another kind.
  explicit LegendKeys(const TForm& form);

  TSpeedButton& LeftShift;
  TButton& Button59;
  TSpeedButton& Rshift;
  TButton& Button87;
  std::array<TButton*, kLegendKeyCount> keys;
};
