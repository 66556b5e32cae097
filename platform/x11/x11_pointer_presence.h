#pragma once

#include <X11/Xlib.h>

#include <functional>

// Whether the pointer is over the keyboard window or the frame the window manager put around
// it (its title bar and close box count: openbox ignores a Shift+click on the close box). Told
// by every crossing of the window or its frame, in whatever mode, and by the end of each click,
// with the answer read from the server itself.
class X11PointerPresence {
 public:
  X11PointerPresence(Display* display, Window window, std::function<void(bool)> changed);
  X11PointerPresence(const X11PointerPresence&) = delete;
  X11PointerPresence& operator=(const X11PointerPresence&) = delete;

  // Looks at every event, handling none of them for anyone else.
  void Observe(const XEvent& event);

 private:
  void FindFrame();
  void Update();
  void Set(bool inside);

  Display* display_;
  Window window_;
  Window root_;
  Window frame_;
  // The window's size, which never changes once it is made.
  int width_ = 0;
  int height_ = 0;
  std::function<void(bool)> changed_;
  bool inside_ = false;
};
