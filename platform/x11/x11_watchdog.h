// The watchdog: a process of its own that lets go of the modifiers the keyboard held when the
// keyboard ends, however it ends.
#pragma once

#include <X11/Xlib.h>

// A key pressed through XTest stays down after its client is gone, so a keyboard killed with a
// toggle down would leave the whole desktop typing with Shift or Ctrl. The watchdog is a small
// process in a session of its own, forked once the keyboard is first on the screen, keeping none
// of the keyboard's files but its pipe, that learns through that pipe which modifier keys the
// keyboard holds. When the keyboard's process ends, however it ended, it releases those of them
// the server still has down, and ends. Only modifiers go through the pipe: what is typed never
// leaves the keyboard.
class X11Watchdog {
 public:
  // Readies the watchdog, which starts with the first call of Start().
  X11Watchdog();
  X11Watchdog(const X11Watchdog&) = delete;
  X11Watchdog& operator=(const X11Watchdog&) = delete;
  // Closes the pipe: the watchdog finds nothing held after a normal close, and ends.
  ~X11Watchdog();

  // Starts the watchdog unless it started before, and says whether it started now: once the
  // keyboard is on the screen, as a copy that ends without showing its window holds no key.
  // Without one (no process could be made) the keyboard runs as before.
  bool Start();
  // Readable once the watchdog's process has ended; -1 when that cannot be watched or before it
  // started.
  int ProcessFd() const { return process_; }
  // Starts a new watchdog in place of one that ended; it knows of no held key until told.
  bool Replace();

  // Around a held modifier's key events: a hold is told before its key-down goes out and its end
  // after the key-up went out, so the watchdog never misses a key the server holds. Other keys
  // go out as a press and release together and are never told.
  void BeforeKeyDown(KeyCode keycode);
  void AfterKeyUp(KeyCode keycode);

 private:
  bool Fork();
  void Tell(KeyCode keycode, bool held);

  int pipe_ = -1;
  int process_ = -1;
  bool started_ = false;
};
