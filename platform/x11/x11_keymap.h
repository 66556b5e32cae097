// The keymap on X11: the server's XKB keyboard read in one round trip, and the X keycode each
// virtual key sends, found in its keymap through a table of one row per key.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <array>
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
  // Of a keycode: its group info (how many groups it has, and what a group beyond them types),
  // and of each group whether its type has levels and the keysym at the first.
  struct Key {
    unsigned char groupInfo = 0;
    std::array<bool, XkbNumKbdGroups> hasLevels{};
    std::array<KeySym, XkbNumKbdGroups> firstLevel{};
  };
  int group = 0;                                                   // in effect
  std::array<Key, 256> symbols{};                                  // by keycode
  std::array<std::array<char, XkbKeyNameLength>, 256> keyNames{};  // by keycode, "" where none
  std::array<Atom, XkbNumIndicators> indicatorNames{};             // None where unnamed
  std::array<XkbIndicatorMapRec, XkbNumIndicators> indicatorMaps{};
  unsigned indicatorState = 0;
  std::optional<X11KeyState> keys;
};

// The requests of an X11KeyboardReading, sent when made, their answers waited for when taken:
// sent before another round trip, they cost none of their own. Taken at most once; answers never
// taken are let go unread.
class X11KeyboardRequest {
 public:
  X11KeyboardRequest(Display* display, bool withKeyState);
  X11KeyboardRequest(const X11KeyboardRequest&) = delete;
  X11KeyboardRequest& operator=(const X11KeyboardRequest&) = delete;
  ~X11KeyboardRequest();

  X11KeyboardReading Take();

 private:
  xcb_connection_t* connection_;
  unsigned state_ = 0;
  unsigned map_ = 0;
  unsigned names_ = 0;
  unsigned indicatorMaps_ = 0;
  unsigned indicators_ = 0;
  std::optional<xcb_query_keymap_cookie_t> down_;
  bool taken_ = false;
};

inline X11KeyboardReading ReadKeyboard(Display* display, bool withKeyState) {
  return X11KeyboardRequest(display, withKeyState).Take();
}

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
