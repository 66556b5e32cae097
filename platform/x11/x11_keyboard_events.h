#pragma once

#include <X11/Xlib.h>

#include <array>

#include "platform/x11/x11_input_services.h"

// What the server says of the keyboard: a new layout or keymap, after which the keys are looked
// up again, and lock changes by any hand (a physical key, another program), after which the
// form shows the lock as it now is.
class X11KeyboardEvents {
 public:
  X11KeyboardEvents(Display* display, X11InputServices& input);
  X11KeyboardEvents(const X11KeyboardEvents&) = delete;
  X11KeyboardEvents& operator=(const X11KeyboardEvents&) = delete;

  // Handles the event if it is one of these; says whether it was.
  bool HandleEvent(XEvent& event);
  // Whether a lock changed since the last call. Asked once the events at hand are handled, so
  // the indicator's notification and the lock key's release, which both follow one Caps Lock
  // click, refresh the form once.
  bool TakeLockChange();

 private:
  struct Lock {
    KeyByte virtualKey;
    const char* indicator;
    int index = -1;
  };

  void FindIndicators();
  void KeymapChanged();

  Display* display_;
  X11InputServices& input_;
  int eventBase_ = -1;
  std::array<Lock, 3> locks_;
  bool lockChanged_ = false;
};
