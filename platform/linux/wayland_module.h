#pragma once

#include <optional>
#include <string>

// The keyboard on Wayland, its layer loaded from the module installed with the program. Returns
// the exit status; or, where the module is missing or broken, or the compositor cannot show the
// keyboard above the windows and type, nothing, with `unavailable` saying why in one line and
// the module unloaded again, for the caller to choose X11 instead or end.
std::optional<int> RunWaylandIfAvailable(std::string& unavailable);
