#pragma once

#include <optional>
#include <string_view>

#include "toolkit/input_services.h"
#include "toolkit/widgets.h"

class TForm1;

// The three legend updates, each the last step of its click handler. Every test reads its input
// afresh: the Caps Lock state whole (on is 1, off is 0, anything else neither) and Down of the
// toggles. The letter keys show upper case exactly when one, and only one, of two holds: Caps
// Lock reads on; Shift is held by the toggle the update is about.
void ApplyCapsLegends(TForm1& form, InputServices& input);
void ApplyLeftShiftLegends(TForm1& form, InputServices& input);
void ApplyRshiftLegends(TForm1& form, InputServices& input);

// What one block of an update writes; nullopt leaves that part alone.
struct LegendBlock {
  std::optional<FontStyleSet> leftShift = std::nullopt;
  std::optional<FontStyleSet> button59 = std::nullopt;
  std::optional<FontStyleSet> rshift = std::nullopt;
  std::optional<std::string_view> pause = std::nullopt;
  std::optional<bool> lettersUpper = std::nullopt;
  std::optional<bool> symbolsShifted = std::nullopt;
};

// Writes the styles first (LeftShift, Button59, Rshift), then Button16, then the legend keys in
// keyboard order.
void WriteLegendBlock(TForm1& form, const LegendBlock& block);
