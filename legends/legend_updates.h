#pragma once

#include <optional>

#include "legends/legend_keys.h"
#include "toolkit/input_services.h"
#include "toolkit/widgets.h"

// The three legend updates, each the last step of its click handler. Every test reads its input
// afresh: the Caps Lock state whole (on is 1, off is 0, anything else neither) and Down of the
// toggles. The letter keys show upper case exactly when one, and only one, of two holds: Caps
// Lock reads on; Shift is held by the toggle the update is about.
void ApplyCapsLegends(LegendKeys& controls, InputServices& input);
void ApplyLeftShiftLegends(LegendKeys& controls, InputServices& input);
void ApplyRshiftLegends(LegendKeys& controls, InputServices& input);

// What one block of an update writes; nullopt leaves that part alone.
struct LegendBlock {
  std::optional<FontStyleSet> leftShift = std::nullopt;
  std::optional<FontStyleSet> button59 = std::nullopt;
  std::optional<FontStyleSet> rshift = std::nullopt;
  // Button16 shows its shifted legend ("pau") when true, its base legend ("brk") when false.
  std::optional<bool> pauseShifted = std::nullopt;
  std::optional<bool> lettersUpper = std::nullopt;
  std::optional<bool> symbolsShifted = std::nullopt;
};

// Writes the styles first (LeftShift, Button59, Rshift), then Button16, then the legend keys in
// keyboard order.
void WriteLegendBlock(LegendKeys& controls, const LegendBlock& block);
