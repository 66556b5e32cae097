#include "platform/win32/win32_application_window.h"

namespace {

constexpr char kApplicationWindowClass[] = "TApplication";

}  // namespace

Win32ApplicationWindow::Win32ApplicationWindow(HINSTANCE instance, HICON icon, HICON smallIcon) {
  RegisterOwnedWindowClass<Win32ApplicationWindow>(instance, kApplicationWindowClass, icon,
                                                   smallIcon);
  // No size: once shown it has a taskbar button but nothing on the screen. The title comes
  // from the form.
  window_ = CreateWindowExA(0, kApplicationWindowClass, "",
                            WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                            GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0,
                            0, nullptr, nullptr, instance, this);
}

Win32ApplicationWindow::~Win32ApplicationWindow() {
  DestroyWindow(window_);
}

void Win32ApplicationWindow::ShowWithMainForm(HWND mainForm) {
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  mainForm_ = mainForm;
  ShowWindow(mainForm_, SW_SHOWNOACTIVATE);
}

LRESULT Win32ApplicationWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (mainForm_ != nullptr && wParam == SIZE_MINIMIZED) ShowWindow(mainForm_, SW_HIDE);
      if (mainForm_ != nullptr && wParam == SIZE_RESTORED) {
        ShowWindow(mainForm_, SW_SHOWNOACTIVATE);
      }
      return 0;
    case WM_CLOSE:
      // Closing from the taskbar closes the main form, which ends the program.
      if (mainForm_ != nullptr) SendMessageA(mainForm_, WM_CLOSE, 0, 0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window_, message, wParam, lParam);
}
