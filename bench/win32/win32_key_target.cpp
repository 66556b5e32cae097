// The target the Windows clicks are timed into: an ordinary window that takes the focus and
// answers each WM_KEYDOWN by filling itself with the other of two colours, so a probe outside
// Wine sees the key arrive as a drawing on the window (XDamage). It draws nothing else.
#include <windows.h>

namespace {

bool dark = false;

void Fill(HWND window) {
  HDC context = GetDC(window);
  RECT client;
  GetClientRect(window, &client);
  FillRect(context, &client, GetSysColorBrush(dark ? COLOR_WINDOWTEXT : COLOR_WINDOW));
  ReleaseDC(window, context);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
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
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  windowClass.lpszClassName = "BenchKeyTarget";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, "BenchKeyTarget", "Bench Key Target", WS_OVERLAPPEDWINDOW, 20,
                                20, 300, 200, nullptr, nullptr, instance, nullptr);
  ShowWindow(window, SW_SHOW);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
