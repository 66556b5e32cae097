#include "keys/sticky_modifiers.h"

#include "keys/key_tap.h"
#include "keys/virtual_keys.h"

namespace {

void SendThroughScanCode(InputServices& input, KeyByte virtualKey, KeyFlags flags) {
  ScanCode = ScanCodeOf(input, virtualKey);
  input.keybd_event(virtualKey, ScanCode, flags, 0);
}

void SendKeyUp(InputServices& input, KeyByte virtualKey) {
  input.keybd_event(virtualKey, ScanCodeOf(input, virtualKey), kKeyEventKeyUp, 0);
}

}  // namespace

void PressKey(InputServices& input, KeyByte virtualKey) {
  SendThroughScanCode(input, virtualKey, kKeyEventPress);
}

void ReleaseKey(InputServices& input, KeyByte virtualKey) {
  SendThroughScanCode(input, virtualKey, kKeyEventKeyUp);
}

void ClickCtrlAltToggle(InputServices& input, TSpeedButton& toggle, const TSpeedButton& other,
                        KeyByte virtualKey) {
  if (toggle.Down()) {
    toggle.SetFontStyle(FontStyleSet::Bold);
    PressKey(input, virtualKey);
  }
  if (!toggle.Down()) {
    toggle.SetFontStyle(FontStyleSet::Plain);
    if (!other.Down()) ReleaseKey(input, virtualKey);
  }
}

void ClickShiftToggle(InputServices& input, const TSpeedButton& toggle, const TSpeedButton& other,
                      KeyByte virtualKey) {
  if (toggle.Down()) PressKey(input, virtualKey);
  if (!toggle.Down() && !other.Down()) ReleaseKey(input, virtualKey);
}

void ReleaseModifiersOnClose(InputServices& input) {
  SendKeyUp(input, vk::Menu);
  SendKeyUp(input, vk::Shift);
  SendKeyUp(input, vk::LControl);
}
