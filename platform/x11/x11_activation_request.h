#pragma once

#include <X11/Xlib.h>

// Asks the window manager to raise `window` as a pager asks (_NET_ACTIVE_WINDOW with source 2):
// window managers grant that without their focus-stealing rules, and fluxbox raises a window
// that takes no focus only so. The keyboard window never takes the focus either way.
void AskToRaiseAsPager(Display* display, Window window, Atom netActiveWindow);
