#include "platform/win32/win32_button_theme.h"

namespace {

// From <vssym32.h>: the push button part and its states.
constexpr int kPushButtonPart = 1;  // BP_PUSHBUTTON
constexpr int kNormalState = 1;     // PBS_NORMAL
constexpr int kHotState = 2;        // PBS_HOT
constexpr int kPressedState = 3;    // PBS_PRESSED

using ThemeHandle = void*;
using OpenThemeDataFunction = ThemeHandle(WINAPI*)(HWND, LPCWSTR);
using CloseThemeDataFunction = HRESULT(WINAPI*)(ThemeHandle);
using DrawThemeBackgroundFunction = HRESULT(WINAPI*)(ThemeHandle, HDC, int, int, const RECT*,
                                                     const RECT*);
using GetThemeBackgroundContentRectFunction = HRESULT(WINAPI*)(ThemeHandle, HDC, int, int,
                                                               const RECT*, RECT*);
using IsAppThemedFunction = BOOL(WINAPI*)();

struct UxTheme {
  OpenThemeDataFunction open = nullptr;
  CloseThemeDataFunction close = nullptr;
  DrawThemeBackgroundFunction drawBackground = nullptr;
  GetThemeBackgroundContentRectFunction contentRect = nullptr;
  IsAppThemedFunction isAppThemed = nullptr;

  bool Complete() const { return open && close && drawBackground && contentRect && isAppThemed; }
};

template <class Function>
Function Lookup(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const UxTheme& Functions() {
  static const UxTheme functions = [] {
    UxTheme found;
    // From the system folder by its full name, never from beside the program.
    char path[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(path, MAX_PATH - 16);
    if (length == 0 || length >= MAX_PATH - 16) return found;
    lstrcatA(path, "\\uxtheme.dll");
    HMODULE module = LoadLibraryA(path);
    if (module == nullptr) return found;
    found.open = Lookup<OpenThemeDataFunction>(module, "OpenThemeData");
    found.close = Lookup<CloseThemeDataFunction>(module, "CloseThemeData");
    found.drawBackground = Lookup<DrawThemeBackgroundFunction>(module, "DrawThemeBackground");
    found.contentRect =
        Lookup<GetThemeBackgroundContentRectFunction>(module, "GetThemeBackgroundContentRect");
    found.isAppThemed = Lookup<IsAppThemedFunction>(module, "IsAppThemed");
    return found;
  }();
  return functions;
}

}  // namespace

void Win32ButtonTheme::Open(HWND window) {
  Close();
  const UxTheme& ux = Functions();
  if (!ux.Complete() || !ux.isAppThemed()) return;
  theme_ = ux.open(window, L"BUTTON");
}

void Win32ButtonTheme::Close() {
  if (theme_ != nullptr) Functions().close(theme_);
  theme_ = nullptr;
}

void Win32ButtonTheme::DrawPushButton(HDC dc, const RECT& face, bool pressed, bool lit,
                                      RECT& content) const {
  const UxTheme& ux = Functions();
  const int state = pressed ? kPressedState : lit ? kHotState : kNormalState;
  ux.drawBackground(theme_, dc, kPushButtonPart, state, &face, nullptr);
  if (FAILED(ux.contentRect(theme_, dc, kPushButtonPart, state, &face, &content))) content = face;
}
