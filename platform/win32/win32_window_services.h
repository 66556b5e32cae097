#pragma once

// Window services: the calls the core makes of kernel32 and user32 on windows and the
// single-instance token.

#include "toolkit/window_services.h"

// The guard's and FormCreate's calls straight through to kernel32 and user32.
class Win32WindowServices final : public WindowServices {
 public:
  TokenHandle CreateMutexA(const void* attributes, bool initialOwner, const char* name) override;
  std::uint32_t GetLastError() override { return lastError_; }
  bool SetWindowTextA(WindowHandle window, const char* text) override;
  std::string GetWindowTextA(WindowHandle window) override;
  WindowHandle FindWindowA(const char* className, const char* windowName) override;
  bool IsIconic(WindowHandle window) override;
  bool ShowWindow(WindowHandle window, int command) override;
  bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int cx, int cy,
                    unsigned flags) override;
  long SetWindowLongA(WindowHandle window, int index, long value) override;

 private:
  // Kept from the mutex call itself, as any system call made before the guard asks (even one
  // inside a window procedure) may overwrite the thread's own last error.
  std::uint32_t lastError_ = 0;
};
