#pragma once

#include <string>

// Why the keyboard cannot run on the Wayland compositor of this session, in one line, or empty
// when it can: the compositor must offer a surface above the windows and a way to type.
std::string WaylandUnavailable();

// The keyboard on the Wayland compositor named by WAYLAND_DISPLAY; returns the exit status.
int WaylandMain();
