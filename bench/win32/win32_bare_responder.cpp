// The least a Windows keyboard can do for a click: a window that is never activated and answers
// each left button release on it with one tap of "e" (SendInput), and nothing else. Clicks on
// the keyboard under Wine are timed against clicks on this.
#include <windows.h>

namespace {

void TapE() {
  INPUT taps[2] = {};
  for (INPUT& tap : taps) {
    tap.type = INPUT_KEYBOARD;
    tap.ki.wVk = 'E';
    tap.ki.wScan = static_cast<WORD>(MapVirtualKeyA('E', MAPVK_VK_TO_VSC));
  }
  taps[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, taps, sizeof(INPUT));
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_LBUTTONUP:
      TapE();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = "BenchBareResponder";
  RegisterClassA(&windowClass);
  HWND window =
      CreateWindowExA(WS_EX_NOACTIVATE | WS_EX_TOPMOST, "BenchBareResponder", "Bare Responder",
                      WS_CAPTION, 400, 20, 120, 80, nullptr, nullptr, instance, nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
