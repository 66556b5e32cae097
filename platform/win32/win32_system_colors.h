#pragma once

#include "platform/win32/win32_api.h"
#include "toolkit/colors.h"

// A toolkit colour as GDI draws it: fixed colours share COLORREF's 0x00BBGGRR layout, and a
// system colour carries its COLOR_* index in the low byte.
COLORREF ColorRefOf(TColor color);
