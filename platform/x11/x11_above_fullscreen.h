#pragma once

#include <X11/Xlib.h>

// Keeps the keyboard window over a fullscreen application where the window manager lets it.
// fluxbox puts windows that stay on top in the same layer as a focused fullscreen window, so the
// one raised last covers the other: when a fullscreen window that has the focus comes to cover
// the keyboard, the keyboard asks to be raised over it. xfwm4 keeps windows that stay on top
// above fullscreen ones by itself; openbox stacks a focused fullscreen window above them all, and
// no request of a client changes that.
class X11AboveFullscreen {
 public:
  X11AboveFullscreen(Display* display, Window window);
  X11AboveFullscreen(const X11AboveFullscreen&) = delete;
  X11AboveFullscreen& operator=(const X11AboveFullscreen&) = delete;

  // Looks at every event, handling none of them for anyone else.
  void Observe(const XEvent& event);

 private:
  bool ActiveWindowIsFullscreen() const;

  Display* display_;
  Window window_;
  Window root_;
  Atom activeWindow_;
  Atom stacking_;
  Atom state_;
  Atom fullscreen_;
  bool obscured_ = false;
  bool asked_ = false;
};
