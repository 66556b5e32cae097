#pragma once

#include "platform/win32/win32_api.h"

// The layout is given in pixels at 96 dpi; on a denser screen every place, size and font grows
// with the window's dpi so the keyboard keeps its physical size and stays sharp.
inline constexpr UINT kLayoutDpi = 96;

// The dpi of the monitor the window is on; the system dpi where Windows predates per-monitor
// awareness.
UINT WindowDpi(HWND window);

// The outer rectangle of a window whose client area is `client`, with the frame sized for `dpi`.
RECT OuterRectForClient(RECT client, DWORD style, DWORD exStyle, UINT dpi);

inline int ScaleToDpi(int value, UINT dpi) {
  return MulDiv(value, static_cast<int>(dpi), static_cast<int>(kLayoutDpi));
}

// A layout rectangle in device pixels. Edges are scaled, not sizes, so neighbouring keys keep
// their gaps whatever the rounding.
inline RECT ScaleRect(int left, int top, int width, int height, UINT dpi) {
  return RECT{ScaleToDpi(left, dpi), ScaleToDpi(top, dpi), ScaleToDpi(left + width, dpi),
              ScaleToDpi(top + height, dpi)};
}
