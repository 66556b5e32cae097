#pragma once

#include <X11/Xlib.h>

// Puts the keyboard window wholly on screen once, when it is first shown: at a high scale the
// place the form asks for, scaled, can put its bottom rows below the screen's edge. The window
// keeps that place where it fits and otherwise moves the least distance that puts its frame
// inside the work area. Only the frame's size says how far, so the fit waits for the window
// manager's _NET_FRAME_EXTENTS (or, without a window manager, for the window to be mapped).
class X11WindowFit {
 public:
  X11WindowFit(Display* display, int screen, Window window);
  X11WindowFit(const X11WindowFit&) = delete;
  X11WindowFit& operator=(const X11WindowFit&) = delete;

  // Looks at every event, handling none of them for anyone else.
  void Observe(const XEvent& event);

 private:
  bool Framed() const;
  void Fit();

  Display* display_;
  int screen_;
  Window window_;
  Atom frameExtents_;
  bool mapped_ = false;
  bool done_ = false;
};
