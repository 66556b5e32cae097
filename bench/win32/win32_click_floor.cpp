// The two windows the Windows clicks are timed with under Wine, as one program:
//   win32_click_floor.exe target     an ordinary window that takes the focus and answers each
//                                    WM_KEYDOWN by filling itself with the other of two colours,
//                                    so a probe outside Wine sees the key arrive as a drawing
//                                    (XDamage); it draws nothing else
//   win32_click_floor.exe responder  the least a Windows keyboard can do for a click: a window
//                                    that is never activated and answers each left button
//                                    release on it with one tap of "e" (SendInput); clicks on
//                                    the keyboard are timed against clicks on this
#include <windows.h>

#include <cstring>

namespace {

bool dark = false;

void Fill(HWND window) {
  HDC context = GetDC(window);
  RECT client;
  GetClientRect(window, &client);
  FillRect(context, &client, GetSysColorBrush(dark ? COLOR_WINDOWTEXT : COLOR_WINDOW));
  ReleaseDC(window, context);
}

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

// The role the program plays: the responder, or the target.
bool responder = false;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEACTIVATE:
      if (responder) return MA_NOACTIVATE;
      break;
    case WM_LBUTTONUP:
      if (responder) TapE();
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      dark = !dark;
      Fill(window);
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
      // Never passed on: the window menu Alt or F10 would open would take the keys that follow.
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  responder = std::strstr(commandLine, "responder") != nullptr;
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(responder ? COLOR_BTNFACE : COLOR_WINDOW);
  windowClass.lpszClassName = "BenchClickFloor";
  RegisterClassA(&windowClass);
  HWND window =
      responder
          ? CreateWindowExA(WS_EX_NOACTIVATE | WS_EX_TOPMOST, "BenchClickFloor", "Bare Responder",
                            WS_CAPTION, 400, 20, 120, 80, nullptr, nullptr, instance, nullptr)
          : CreateWindowExA(0, "BenchClickFloor", "Bench Key Target", WS_OVERLAPPEDWINDOW, 20, 20,
                            300, 200, nullptr, nullptr, instance, nullptr);
  ShowWindow(window, responder ? SW_SHOWNOACTIVATE : SW_SHOW);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
