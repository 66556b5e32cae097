#include "legends/legend_updates.h"

#include "keys/virtual_keys.h"
#include "legends/legend_table.h"

namespace {

bool CapsOn(InputServices& input) {
  return input.GetKeyState(vk::Capital) == 1;
}
bool CapsOff(InputServices& input) {
  return input.GetKeyState(vk::Capital) == 0;
}

constexpr auto Bold = FontStyleSet::Bold;
constexpr auto Plain = FontStyleSet::Plain;

}  // namespace

void WriteLegendBlock(LegendKeys& controls, const LegendBlock& block) {
  if (block.leftShift) controls.LeftShift.SetFontStyle(*block.leftShift);
  if (block.button59) controls.Button59.SetFontStyle(*block.button59);
  if (block.rshift) controls.Rshift.SetFontStyle(*block.rshift);
  const auto table = LegendTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const LegendRow& row = table[i];
    TButton& key = *controls.keys[i];
    std::optional<bool> shifted;
    switch (row.group) {
      case LegendGroup::Pause:
        shifted = block.pauseShifted;
        break;
      case LegendGroup::Letter:
        shifted = block.lettersUpper;
        break;
      case LegendGroup::Symbol:
        shifted = block.symbolsShifted;
        break;
    }
    if (!shifted) continue;
    if (*shifted) {
      key.SetCaption(row.shifted);
    } else {
      key.SetCaption(row.base ? *row.base : std::string_view(controls.Button87.Caption()));
    }
  }
}

void ApplyCapsLegends(LegendKeys& controls, InputServices& input) {
  // Either Shift toggle holds Shift down, and the system combines it with Caps Lock.
  auto shiftHeld = [&controls] { return controls.LeftShift.Down() || controls.Rshift.Down(); };
  if (CapsOff(input)) {
    WriteLegendBlock(controls,
                     {.button59 = Plain, .pauseShifted = false, .lettersUpper = shiftHeld()});
  }
  if (CapsOn(input)) {
    WriteLegendBlock(controls,
                     {.button59 = Bold, .pauseShifted = true, .lettersUpper = !shiftHeld()});
  }
  if (CapsOn(input) && controls.LeftShift.Down()) {
    WriteLegendBlock(
        controls,
        {.leftShift = Bold, .button59 = Bold, .pauseShifted = true, .lettersUpper = false});
  }
  if (CapsOff(input) && controls.LeftShift.Down()) {
    WriteLegendBlock(
        controls,
        {.leftShift = Bold, .button59 = Plain, .pauseShifted = true, .lettersUpper = true});
  }
}

void ApplyLeftShiftLegends(LegendKeys& controls, InputServices& input) {
  if (controls.LeftShift.Down()) {
    WriteLegendBlock(
        controls,
        {.leftShift = Bold, .pauseShifted = true, .lettersUpper = true, .symbolsShifted = true});
  }
  if (!controls.LeftShift.Down()) {
    WriteLegendBlock(controls, {.leftShift = Plain,
                                .pauseShifted = CapsOn(input) ? std::nullopt : std::optional(false),
                                .lettersUpper = false,
                                .symbolsShifted = false});
  }
  if (CapsOn(input) && !controls.LeftShift.Down()) {
    WriteLegendBlock(controls, {.leftShift = Plain,
                                .button59 = Bold,
                                .pauseShifted = true,
                                .lettersUpper = true,
                                .symbolsShifted = false});
  }
  if (CapsOn(input) && controls.LeftShift.Down()) {
    WriteLegendBlock(controls, {.leftShift = Bold,
                                .button59 = Bold,
                                .pauseShifted = true,
                                .lettersUpper = false,
                                .symbolsShifted = true});
  }
}

void ApplyRshiftLegends(LegendKeys& controls, InputServices& input) {
  if (controls.Rshift.Down()) {
    WriteLegendBlock(controls, {.rshift = Bold,
                                .pauseShifted = true,
                                .lettersUpper = !CapsOn(input),
                                .symbolsShifted = true});
  }
  if (!controls.Rshift.Down()) {
    WriteLegendBlock(controls, {.rshift = Plain,
                                .pauseShifted = false,
                                .lettersUpper = CapsOn(input),
                                .symbolsShifted = false});
  }
}
