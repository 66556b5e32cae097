#pragma once

#include <X11/Xlib.h>

// The part of the screen that windows may cover: the window manager's _NET_WORKAREA for the
// current desktop, else the whole screen.
struct X11Area {
  int x;
  int y;
  int width;
  int height;
};

X11Area ReadWorkArea(Display* display, int screen);

// Where an outer rectangle at `place` goes to lie wholly inside `area`, moved the least
// distance; where it is larger than the area, its top-left corner stays inside.
X11Area FitInto(const X11Area& place, const X11Area& area);
