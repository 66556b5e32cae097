// The keymap on X11: the server's XKB keyboard read in one round trip, and the X keycode each
// virtual key sends, found in its keymap through a table of one row per key.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <array>
#include <memory>
#include <optional>

#include "toolkit/input_services.h"

// The keys down and the indicators lit, as the server says at one moment.
struct X11KeyState {
  std::array<char, 32> down{};  // one bit per keycode
  unsigned indicators = 0;      // one bit per indicator
};

// Both asked in one round trip.
X11KeyState ReadKeyState(Display* display);

// What the keymap and the lock indicators read of the server's XKB keyboard: asked together, with
// the key state where wanted, so that all of it costs one round trip.
struct X11KeyboardReading {
  struct FreeKeyboard {
    void operator()(XkbDescPtr keyboard) const { XkbFreeKeyboard(keyboard, 0, True); }
  };
  int group = 0;  // in effect
  // Key types and symbols; null where the server gave none.
  std::unique_ptr<XkbDescRec, FreeKeyboard> map;
  std::array<std::array<char, XkbKeyNameLength>, 256> keyNames{};  // by keycode, "" where none
  std::array<Atom, XkbNumIndicators> indicatorNames{};             // None where unnamed
  std::array<XkbIndicatorMapRec, XkbNumIndicators> indicatorMaps{};
  unsigned indicatorState = 0;
  std::optional<X11KeyState> keys;
};

X11KeyboardReading ReadKeyboard(Display* display, bool withKeyState);

// The X keycode each virtual key sends, with and without the extended-key flag, resolved from
// the server's keymap, for the group in effect, at start and again whenever either changes. The
// 48 character keys reach the layout's 48 one to one (see x11_keymap.cpp). 0 where the keymap
// has no such key: nothing is sent then.
class X11Keycodes {
 public:
  static X11Keycodes Resolve(const X11KeyboardReading& keyboard);

  KeyCode For(KeyByte virtualKey, bool extended) const {
    return extended ? extended_[virtualKey] : plain_[virtualKey];
  }

 private:
  std::array<KeyCode, 256> plain_{};
  std::array<KeyCode, 256> extended_{};
};
