#pragma once

#include <string>

#include "platform/win32/win32_api.h"
#include "toolkit/widgets.h"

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
