#pragma once

#include <X11/Xlib.h>

#include <array>

#include "keys/sticky_modifiers.h"
#include "platform/x11/x11_keycodes.h"
#include "platform/x11/x11_watchdog.h"
#include "toolkit/input_services.h"

// Shift, Ctrl and Alt as the toggles hold them. Window managers bind Alt+click (and openbox
// Shift+click on its buttons) to their own actions, so while the pointer is over the keyboard
// window the server must not hold them, or the clicks never reach the keyboard. A held modifier
// is therefore held in the server only while the pointer is elsewhere, where it works on the
// physical keys and on clicks in other windows as a held key does, and around each key sent
// while the pointer is over the keyboard.
class X11HeldModifiers {
 public:
  // The watchdog, when there is one, hears of every key this holds in the server.
  X11HeldModifiers(Display* display, const X11Keycodes& keycodes, X11Watchdog* watchdog)
      : display_(display), keycodes_(keycodes), watchdog_(watchdog) {}
  X11HeldModifiers(const X11HeldModifiers&) = delete;
  X11HeldModifiers& operator=(const X11HeldModifiers&) = delete;
  // A key pressed through XTest stays held after its client is gone.
  ~X11HeldModifiers() { LetGoInServer(); }

  // Whether the key is one of those the toggles hold.
  static bool IsModifier(KeyByte virtualKey);

  void Press(KeyByte virtualKey, KeyCode keycode);
  void Release(KeyByte virtualKey);
  bool IsHeld(KeyByte virtualKey) const;

  // Around every other key event sent.
  void BeforeKeyPress();
  void AfterKeyRelease();

  void SetPointerInside(bool inside);

 private:
  struct Slot {
    KeyByte virtualKey;
    KeyCode keycode = 0;
    bool held = false;
    bool inServer = false;
  };

  Slot* SlotOf(KeyByte virtualKey);
  void PressInServer(Slot& slot);
  void ReleaseInServer(Slot& slot);
  void HoldInServer();
  void LetGoInServer();
  void Send(KeyCode keycode, bool press);

  Display* display_;
  const X11Keycodes& keycodes_;
  X11Watchdog* watchdog_;
  // In the order they go down; they come up in the reverse order.
  std::array<Slot, kKeysTheTogglesHold.size()> slots_{
      {{kKeysTheTogglesHold[0]}, {kKeysTheTogglesHold[1]}, {kKeysTheTogglesHold[2]}}};
  bool pointerInside_ = false;
  bool aroundKey_ = false;
  // Alt went down in the server with nothing else held and nothing typed since: its release
  // alone would open the focused application's menu bar.
  bool altAlone_ = false;
};
