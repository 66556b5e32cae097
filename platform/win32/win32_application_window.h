#pragma once

// Application window: the hidden top-level window that stands for the program on the taskbar.

#include "platform/win32/win32_foreground_return.h"

// The application object's own top-level window, of class "TApplication": it shows nothing,
// carries the title, the taskbar button and the minimized state, and is what another copy
// finds. Minimizing it hides the main form; restoring it, from the taskbar or from another
// copy, shows the main form again.
class Win32ApplicationWindow {
 public:
  Win32ApplicationWindow(HINSTANCE instance, HICON icon, HICON smallIcon);
  Win32ApplicationWindow(const Win32ApplicationWindow&) = delete;
  Win32ApplicationWindow& operator=(const Win32ApplicationWindow&) = delete;
  ~Win32ApplicationWindow();

  HWND Handle() const { return window_; }
  // From now on the taskbar button stands for `mainForm`, which is shown without activation.
  void ShowWithMainForm(HWND mainForm);
  void ForgetMainForm() { mainForm_ = nullptr; }

 private:
  friend LRESULT CALLBACK OwnedWindowProcedure<Win32ApplicationWindow>(HWND, UINT, WPARAM, LPARAM);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  HWND mainForm_ = nullptr;
  Win32ForegroundReturn foregroundReturn_;
};
