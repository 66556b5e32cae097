#pragma once

#include <optional>
#include <string>

// The keyboard on the Wayland compositor named by WAYLAND_DISPLAY; returns the exit status.
int WaylandMain();

// The same where the compositor can show the keyboard above the windows and type; otherwise
// nothing is run, and `unavailable` says why in one line, for the caller to choose X11 instead.
std::optional<int> WaylandMainIfAvailable(std::string& unavailable);
