// Fonts and dpi: the monitor's dpi asked of user32 where it knows it, the frame sized for it,
// and the form's plain and bold fonts made at it.

#include "platform/win32/win32_dpi_fonts.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace {

// Looked up at run time so that the program still starts on Windows before 10, where user32
// lacks these.
template <class Function>
Function User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleA("user32.dll");
  if (user32 == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

UINT SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kLayoutDpi;
}

}  // namespace

UINT WindowDpi(HWND window) {
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  if (getDpiForWindow != nullptr) {
    const UINT dpi = getDpiForWindow(window);
    if (dpi != 0) return dpi;
  }
  return SystemDpi();
}

RECT OuterRectForClient(RECT client, DWORD style, DWORD exStyle, UINT dpi) {
  static const auto adjustForDpi =
      User32Function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
  RECT outer = client;
  if (adjustForDpi != nullptr) {
    adjustForDpi(&outer, style, FALSE, exStyle, dpi);
  } else {
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  }
  return outer;
}

namespace {

struct FaceTwin {
  std::string_view bitmapFace;
  std::string_view trueTypeFace;
};

// clang-format off
constexpr FaceTwin kTrueTypeTwins[] = {
  {"MS Sans Serif", "Microsoft Sans Serif"},
};
// clang-format on

HFONT MakeFont(const std::string& faceName, int height, int weight) {
  // A negative height is the character height, without the internal leading, as the form
  // description gives it.
  return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, faceName.c_str());
}

// Whether asking for `faceName` gives a TrueType font of that very name, not a substitute.
bool HasTrueTypeFace(std::string_view faceName) {
  const std::string face(faceName);
  HFONT font = MakeFont(face, -11, FW_NORMAL);
  HDC screen = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(screen, font);
  char given[LF_FACESIZE] = {};
  GetTextFaceA(screen, sizeof given, given);
  TEXTMETRICA metrics = {};
  GetTextMetricsA(screen, &metrics);
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  DeleteObject(font);
  return _stricmp(given, face.c_str()) == 0 && (metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
}

}  // namespace

std::string ScalableFaceFor(const std::string& faceName) {
  for (const FaceTwin& twin : kTrueTypeTwins) {
    if (_stricmp(faceName.c_str(), std::string(twin.bitmapFace).c_str()) == 0 &&
        HasTrueTypeFace(twin.trueTypeFace)) {
      return std::string(twin.trueTypeFace);
    }
  }
  return faceName;
}

Win32FormFonts::Win32FormFonts(Win32FormFonts&& other) noexcept
    : plain_(std::exchange(other.plain_, nullptr)), bold_(std::exchange(other.bold_, nullptr)) {}

Win32FormFonts& Win32FormFonts::operator=(Win32FormFonts&& other) noexcept {
  if (this != &other) {
    Release();
    plain_ = std::exchange(other.plain_, nullptr);
    bold_ = std::exchange(other.bold_, nullptr);
  }
  return *this;
}

void Win32FormFonts::Create(const std::string& faceName, int height, UINT dpi) {
  Release();
  const int scaledHeight = ScaleToDpi(height, dpi);
  plain_ = MakeFont(faceName, scaledHeight, FW_NORMAL);
  bold_ = MakeFont(faceName, scaledHeight, FW_BOLD);
}

void Win32FormFonts::Release() {
  if (plain_ != nullptr) DeleteObject(plain_);
  if (bold_ != nullptr) DeleteObject(bold_);
  plain_ = bold_ = nullptr;
}
