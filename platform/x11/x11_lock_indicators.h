#pragma once

#include <X11/Xlib.h>

#include "toolkit/input_services.h"

// The on/off state of Caps Lock, Num Lock and Scroll Lock, read from the server's XKB
// indicators. The usual keymaps tie no state to the Scroll Lock indicator, so a Scroll Lock tap
// changes nothing there; where that is so, this keeps Scroll Lock's state itself, starting from
// the indicator and flipped by each Scroll Lock tap the program sends.
class X11LockIndicators {
 public:
  explicit X11LockIndicators(Display* display);

  // Whether the lock of that virtual key is on; false for a key that is no lock.
  bool IsOn(KeyByte virtualKey) const;
  // Told of every key event sent, before it is sent.
  void KeySent(KeyByte virtualKey, bool press);
  // A new keymap may tie Scroll Lock's indicator to a state, or untie it; a state of its own
  // carries on as it was.
  void KeymapChanged();

 private:
  bool Indicator(Atom name) const;

  Display* display_;
  Atom capsLock_;
  Atom numLock_;
  Atom scrollLock_;
  bool scrollFollowsKey_ = false;
  bool scrollOn_ = false;
};
