#pragma once

// The Windows API as the platform layer uses it, and the window procedure of the windows that
// a C++ object owns (the form's and the application's).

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

// The window procedure of a window that a C++ object owns. CreateWindowEx's parameter names the
// object, which is kept in GWLP_USERDATA; messages that arrive before CreateWindowEx has
// returned the handle to the object go to the default procedure.
template <class Owner>
LRESULT CALLBACK OwnedWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (owner == nullptr || owner->Handle() == nullptr) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  return owner->HandleMessage(message, wParam, lParam);
}

// Registers the window class whose windows `Owner` objects own.
template <class Owner>
void RegisterOwnedWindowClass(HINSTANCE instance, const char* className, HICON icon,
                              HICON smallIcon) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = OwnedWindowProcedure<Owner>;
  windowClass.hInstance = instance;
  windowClass.hIcon = icon;
  windowClass.hIconSm = smallIcon;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = className;
  RegisterClassExA(&windowClass);
}
