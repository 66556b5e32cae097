// The lock indicators on X11: the on/off state of Caps Lock, Num Lock and Scroll Lock, read
// from the server's XKB indicators, and whether any of them changed by any hand (a physical key,
// another program), after which the form shows the locks as they now are. The indicators are
// named and looked up here alone.
#pragma once

#include <X11/Xlib.h>

#include <array>

#include "keys/virtual_keys.h"
#include "toolkit/input_services.h"

class X11Keycodes;
struct X11KeyboardReading;

// The usual keymaps tie no state to the Scroll Lock indicator, so a Scroll Lock tap changes
// nothing there; where that is so, this keeps Scroll Lock's state itself, starting from the
// indicator and flipped by each Scroll Lock tap the program sends.
class X11LockIndicators {
 public:
  explicit X11LockIndicators(Display* display) : display_(display) {}

  // From the keyboard as read at start: until then no lock reads as on.
  void Start(const X11KeyboardReading& keyboard);

  // Whether the lock of that virtual key is on, by the indicator state read (one bit for each
  // indicator); false for a key that is no lock.
  bool IsOn(KeyByte virtualKey, unsigned state) const;
  // Told of every key event sent, before it is sent.
  void KeySent(KeyByte virtualKey, bool press);
  // A new keymap may place the indicators elsewhere, and tie Scroll Lock's indicator to a state
  // or untie it; a state of its own carries on as it was.
  void KeymapChanged(const X11KeyboardReading& keyboard);

  // The server's indicators in `changedMask` changed state.
  void IndicatorsChanged(unsigned changedMask);
  // A key came up: where it is a lock key, a lock changed while the key was down read as neither
  // on nor off, and now reads as one of them.
  void KeyReleased(KeyCode keycode, const X11Keycodes& keycodes);
  // Whether a lock changed since the last call. Asked once the events at hand are handled, so
  // the indicator's notification and the lock key's release, which both follow one Caps Lock
  // click, refresh the form once.
  bool TakeChange();

 private:
  struct Lock {
    KeyByte virtualKey;
    const char* name;
    Atom atom = None;
    int index = -1;
  };

  void FindIndicators(const X11KeyboardReading& keyboard);
  // Whether Scroll Lock's indicator follows a state, and its state.
  bool ScrollIndicator(const X11KeyboardReading& keyboard, bool& on) const;
  bool Indicator(const Lock& lock, unsigned state) const;

  Display* display_;
  // Caps Lock, Num Lock, Scroll Lock.
  std::array<Lock, 3> locks_{
      {{vk::Capital, "Caps Lock"}, {vk::NumLock, "Num Lock"}, {vk::Scroll, "Scroll Lock"}}};
  bool scrollFollowsKey_ = false;
  bool scrollOn_ = false;
  bool changed_ = false;
};
