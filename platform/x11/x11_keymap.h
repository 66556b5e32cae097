// The keymap on X11: the X keycode each virtual key sends, found in the server's keymap through
// a table of one row per key.
#pragma once

#include <X11/Xlib.h>

#include <array>

#include "toolkit/input_services.h"

// The X keycode each virtual key sends, with and without the extended-key flag, resolved from
// the server's keymap, for the group in effect, at start and again whenever either changes. The
// 48 character keys reach the layout's 48 one to one (see x11_keymap.cpp). 0 where the keymap
// has no such key: nothing is sent then.
class X11Keycodes {
 public:
  static X11Keycodes Resolve(Display* display);

  KeyCode For(KeyByte virtualKey, bool extended) const {
    return extended ? extended_[virtualKey] : plain_[virtualKey];
  }

 private:
  std::array<KeyCode, 256> plain_{};
  std::array<KeyCode, 256> extended_{};
};
