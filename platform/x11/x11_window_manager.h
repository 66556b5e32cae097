// What the keyboard asks of the window manager beyond its window's own hints: to be raised as a
// pager asks, to lie wholly inside the work area once it is first shown, and to stay over a
// fullscreen window that comes to cover it.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

// What the watchers of the keyboard window hear of it (the pointer's crossings, the frame the
// window manager names, how far the window is covered), selected with the window's own events
// when it is made: no watcher reads the window's mask back to add its own.
constexpr long kWatcherEventMask =
    EnterWindowMask | LeaveWindowMask | PropertyChangeMask | VisibilityChangeMask;

// Asks the window manager to raise `window` as a pager asks (_NET_ACTIVE_WINDOW with source 2):
// window managers grant that without their focus-stealing rules, and fluxbox raises a window
// that takes no focus only so. The keyboard window never takes the focus either way.
void AskToRaiseAsPager(Display* display, Window window, Atom netActiveWindow);

// The running window manager's name for itself (_NET_WM_NAME on its _NET_SUPPORTING_WM_CHECK
// window); empty without one.
std::string WindowManagerName(Display* display);

// The frame a window manager puts around a window, on each side.
struct X11FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// The frame the window manager is going to put around `window`, made but not yet mapped, asked
// for with _NET_REQUEST_FRAME_EXTENTS and waited for a short while: none without a window
// manager, nothing known where it does not name the request among what it supports or does not
// answer in time.
std::optional<X11FrameExtents> RequestFrameExtents(Display* display, int screen, Window window);

// The scale to draw a form of `width` by `height` layout pixels at so that it fits the work area
// in its frame (where the frame is not known, in a generous one): `desktopScale` where that fits;
// else the largest scale that fits, but never below 1:1 unless the screen itself cannot hold the
// form at that size either, and then the largest the screen holds.
double ScaleToFit(Display* display, int screen, double desktopScale, int width, int height,
                  const std::optional<X11FrameExtents>& frame);

// Puts the keyboard window wholly on screen once, when it is first shown: at a high scale the
// place the form asks for, scaled, can put its bottom rows below the screen's edge. The window
// keeps that place where it fits and otherwise moves the least distance that puts its frame
// inside the work area. Only the frame's size says how far, so the fit waits for the window
// manager's _NET_FRAME_EXTENTS (or, without a window manager, for the window to be mapped).
class X11WindowFit {
 public:
  // `window` is made with kWatcherEventMask among its events.
  X11WindowFit(Display* display, int screen, Window window);
  X11WindowFit(const X11WindowFit&) = delete;
  X11WindowFit& operator=(const X11WindowFit&) = delete;

  // Looks at every event, handling none of them for anyone else.
  void Observe(const XEvent& event);
  // Reads the frame and moves the window where the events since the last call said it may be
  // known: called once the window is painted, so the first paint never waits for it.
  void CatchUp();

 private:
  bool Framed() const;
  void Fit(std::vector<long> extents);

  Display* display_;
  int screen_;
  Window window_;
  Atom frameExtents_;
  bool mapped_ = false;
  bool done_ = false;
  // Mapped, or the frame named, since the last look.
  bool due_ = false;
};

// Keeps the keyboard window over a fullscreen application where the window manager lets it.
// fluxbox puts windows that stay on top in the same layer as a focused fullscreen window, so the
// one raised last covers the other: when a fullscreen window that has the focus comes to cover
// the keyboard, the keyboard asks to be raised over it. xfwm4 keeps windows that stay on top
// above fullscreen ones by itself; openbox stacks a focused fullscreen window above them all, and
// no request of a client changes that.
class X11AboveFullscreen {
 public:
  // `window` is made with kWatcherEventMask among its events.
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
