#pragma once

#include "platform/win32/win32_api.h"

// Where a window of the outer rectangle `outer` goes so that all of it lies inside `area`: moved
// the least distance that does it, or to the area's top-left corner where it is too large.
POINT TopLeftInside(const RECT& outer, const RECT& area);

// The work area (the screen less the taskbar and docked bars) of the monitor that holds most
// of `outer`.
RECT WorkAreaFor(const RECT& outer);
