// Application window: the taskbar button, the minimized state shared with the main form, and
// the foreground handed back when the user switches to it.

#include "platform/win32/win32_application_window.h"

#include "toolkit/application.h"

namespace {

// Posted on activation, so the foreground goes back once the activation is over.
constexpr UINT kGiveBackForeground = WM_APP + 1;

}  // namespace

Win32ApplicationWindow::Win32ApplicationWindow(HINSTANCE instance, HICON icon, HICON smallIcon) {
  RegisterOwnedWindowClass<Win32ApplicationWindow>(instance, kApplicationWindowClass, icon,
                                                   smallIcon);
  // No size: once shown it has a taskbar button but nothing on the screen. The title comes
  // from the form. It keeps the style of an ordinary window, as "no activate" would cost it the
  // taskbar button under Wine; the restore below and the activation handed back keep it from
  // ever holding the focus.
  window_ = CreateWindowExA(0, kApplicationWindowClass, "",
                            WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                            GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0,
                            0, nullptr, nullptr, instance, this);
}

Win32ApplicationWindow::~Win32ApplicationWindow() {
  DestroyWindow(window_);
}

void Win32ApplicationWindow::ShowWithMainForm(HWND mainForm) {
  foregroundReturn_.Remember();
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  mainForm_ = mainForm;
  ShowWindow(mainForm_, SW_SHOWNOACTIVATE);
  foregroundReturn_.Listen();
}

LRESULT Win32ApplicationWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (mainForm_ != nullptr && wParam == SIZE_MINIMIZED) ShowWindow(mainForm_, SW_HIDE);
      if (mainForm_ != nullptr && wParam == SIZE_RESTORED) {
        foregroundReturn_.Remember();
        ShowWindow(mainForm_, SW_SHOWNOACTIVATE);
      }
      return 0;
    case WM_ACTIVATE:
      // Switched to from the taskbar or with Alt+Tab: the application that had the foreground
      // gets it back, so the next click types there again.
      if (LOWORD(wParam) != WA_INACTIVE) PostMessageA(window_, kGiveBackForeground, 0, 0);
      return 0;
    case kGiveBackForeground:
      foregroundReturn_.GiveBack();
      return 0;
    case WM_SYSCOMMAND:
      // The default restore would activate the window and take the focus.
      if ((wParam & 0xFFF0) == SC_RESTORE) {
        ShowWindow(window_, SW_SHOWNOACTIVATE);
        return 0;
      }
      break;
    case WM_CLOSE:
      // Closing from the taskbar closes the main form, which ends the program.
      if (mainForm_ != nullptr) SendMessageA(mainForm_, WM_CLOSE, 0, 0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window_, message, wParam, lParam);
}
