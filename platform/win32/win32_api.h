#pragma once

// <windows.h> as the platform layer includes it: without the min/max macros, which break the
// standard library, and without the parts of the API this program never calls.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// After <windows.h>, which it needs: subclassing and custom draw.
#include <commctrl.h>
// COM, which WIN32_LEAN_AND_MEAN leaves out: screen readers reach the accessible objects by it.
#include <objbase.h>
