#pragma once

// Fonts and dpi: the layout is given at 96 dpi, and every place, size and font of a form grows
// with the dpi of the monitor its window is on; the form's fonts are made at that dpi.

#include <string>

#include "platform/win32/win32_api.h"
#include "toolkit/widgets.h"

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

// The window's font at the window's dpi, plain and bold; every caption and label uses one of
// the two. Remade whenever the dpi changes: the new pair is made and handed to the controls
// before the old pair goes, so no control ever holds a deleted font.
class Win32FormFonts {
 public:
  Win32FormFonts() = default;
  Win32FormFonts(const Win32FormFonts&) = delete;
  Win32FormFonts& operator=(const Win32FormFonts&) = delete;
  Win32FormFonts(Win32FormFonts&& other) noexcept;
  Win32FormFonts& operator=(Win32FormFonts&& other) noexcept;
  ~Win32FormFonts() { Release(); }

  void Create(const std::string& faceName, int height, UINT dpi);
  HFONT For(FontStyleSet style) const { return style == FontStyleSet::Bold ? bold_ : plain_; }

 private:
  void Release();

  HFONT plain_ = nullptr;
  HFONT bold_ = nullptr;
};

// The face the fonts are made in: a bitmap face's TrueType twin of the same design and metrics
// where the system has it, so larger scales stay sharp; the face asked for otherwise.
std::string ScalableFaceFor(const std::string& faceName);
