#include "legends/legend_updates.h"

#include "keyboard/tavro1.h"
#include "keys/virtual_keys.h"
#include "legends/legend_table.h"

namespace {

constexpr std::string_view kBreak = "brk";
constexpr std::string_view kPause = "pau";

bool CapsOn(InputServices& input) {
  return input.GetKeyState(vk::Capital) == 1;
}
bool CapsOff(InputServices& input) {
  return input.GetKeyState(vk::Capital) == 0;
}

constexpr auto Bold = FontStyleSet::Bold;
constexpr auto Plain = FontStyleSet::Plain;

}  // namespace

void WriteLegendBlock(TForm1& form, const LegendBlock& block) {
  if (block.leftShift) form.LeftShift.SetFontStyle(*block.leftShift);
  if (block.button59) form.Button59.SetFontStyle(*block.button59);
  if (block.rshift) form.Rshift.SetFontStyle(*block.rshift);
  for (const LegendRow& row : LegendTable()) {
    TButton& key = form.*row.key;
    std::optional<bool> shifted;
    switch (row.group) {
      case LegendGroup::Pause:
        if (block.pause) key.SetCaption(*block.pause);
        continue;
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
      key.SetCaption(row.base ? *row.base : std::string_view(form.Button87.Caption()));
    }
  }
}

void ApplyCapsLegends(TForm1& form, InputServices& input) {
  // Either Shift toggle holds Shift down, and the system combines it with Caps Lock.
  auto shiftHeld = [&form] { return form.LeftShift.Down() || form.Rshift.Down(); };
  if (CapsOff(input)) {
    WriteLegendBlock(form, {.button59 = Plain, .pause = kBreak, .lettersUpper = shiftHeld()});
  }
  if (CapsOn(input)) {
    WriteLegendBlock(form, {.button59 = Bold, .pause = kPause, .lettersUpper = !shiftHeld()});
  }
  if (CapsOn(input) && form.LeftShift.Down()) {
    WriteLegendBlock(form,
                     {.leftShift = Bold, .button59 = Bold, .pause = kPause, .lettersUpper = false});
  }
  if (CapsOff(input) && form.LeftShift.Down()) {
    WriteLegendBlock(form,
                     {.leftShift = Bold, .button59 = Plain, .pause = kPause, .lettersUpper = true});
  }
}

void ApplyLeftShiftLegends(TForm1& form, InputServices& input) {
  if (form.LeftShift.Down()) {
    WriteLegendBlock(
        form, {.leftShift = Bold, .pause = kPause, .lettersUpper = true, .symbolsShifted = true});
  }
  if (!form.LeftShift.Down()) {
    WriteLegendBlock(form, {.leftShift = Plain,
                            .pause = CapsOn(input) ? std::nullopt : std::optional(kBreak),
                            .lettersUpper = false,
                            .symbolsShifted = false});
  }
  if (CapsOn(input) && !form.LeftShift.Down()) {
    WriteLegendBlock(form, {.leftShift = Plain,
                            .button59 = Bold,
                            .pause = kPause,
                            .lettersUpper = true,
                            .symbolsShifted = false});
  }
  if (CapsOn(input) && form.LeftShift.Down()) {
    WriteLegendBlock(form, {.leftShift = Bold,
                            .button59 = Bold,
                            .pause = kPause,
                            .lettersUpper = false,
                            .symbolsShifted = true});
  }
}

void ApplyRshiftLegends(TForm1& form, InputServices& input) {
  if (form.Rshift.Down()) {
    WriteLegendBlock(
        form,
        {.rshift = Bold, .pause = kPause, .lettersUpper = !CapsOn(input), .symbolsShifted = true});
  }
  if (!form.Rshift.Down()) {
    WriteLegendBlock(
        form,
        {.rshift = Plain, .pause = kBreak, .lettersUpper = CapsOn(input), .symbolsShifted = false});
  }
}
