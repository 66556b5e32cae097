// Window services: each call straight through to the system, the last error kept from the
// mutex call itself.

#include "platform/win32/win32_window_services.h"

#include "platform/win32/win32_api.h"

namespace {

HWND ToHwnd(WindowHandle window) {
  return reinterpret_cast<HWND>(window);
}

}  // namespace

TokenHandle Win32WindowServices::CreateMutexA(const void* attributes, bool initialOwner,
                                              const char* name) {
  // The handle is never closed: the token lasts exactly as long as this process.
  HANDLE token = ::CreateMutexA(static_cast<LPSECURITY_ATTRIBUTES>(const_cast<void*>(attributes)),
                                initialOwner, name);
  lastError_ = ::GetLastError();
  return reinterpret_cast<TokenHandle>(token);
}

bool Win32WindowServices::SetWindowTextA(WindowHandle window, const char* text) {
  return ::SetWindowTextA(ToHwnd(window), text) != FALSE;
}

std::string Win32WindowServices::GetWindowTextA(WindowHandle window) {
  char text[256] = {};
  const int length = ::GetWindowTextA(ToHwnd(window), text, sizeof text);
  return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

WindowHandle Win32WindowServices::FindWindowA(const char* className, const char* windowName) {
  return reinterpret_cast<WindowHandle>(::FindWindowA(className, windowName));
}

bool Win32WindowServices::IsIconic(WindowHandle window) {
  return ::IsIconic(ToHwnd(window)) != FALSE;
}

bool Win32WindowServices::ShowWindow(WindowHandle window, int command) {
  return ::ShowWindow(ToHwnd(window), command) != FALSE;
}

bool Win32WindowServices::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y,
                                       int cx, int cy, unsigned flags) {
  return ::SetWindowPos(ToHwnd(window), ToHwnd(insertAfter), x, y, cx, cy, flags) != FALSE;
}

long Win32WindowServices::SetWindowLongA(WindowHandle window, int index, long value) {
  return ::SetWindowLongA(ToHwnd(window), index, value);
}
