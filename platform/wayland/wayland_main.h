#pragma once

#include <stddef.h>

// The layer is a module of its own, loaded by the Linux program only when it chooses Wayland,
// so that an X11 session never maps libwayland and what it needs. The module carries its own
// C++ runtime, so its one entry speaks plain C: no C++ object crosses it.

// The name the program looks the entry up by.
#define WAYLAND_LAYER_ENTRY "onscreen_keyboard_wayland_main"

// What the entry returns where the compositor cannot show the keyboard and type.
constexpr int kWaylandUnavailable = -1;

// The keyboard on the Wayland compositor named by WAYLAND_DISPLAY; returns the exit status. Where
// the compositor cannot show the keyboard above the windows and type, nothing is run: one line
// saying why goes into `unavailable` (`size` bytes, cut to fit) and kWaylandUnavailable is
// returned, for the caller to choose X11 instead or end.
extern "C" int onscreen_keyboard_wayland_main(char* unavailable, size_t size);
using WaylandLayerEntry = int (*)(char* unavailable, size_t size);
