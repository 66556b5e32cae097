// The floor under the keyboard's start on Windows: the same widget set and nothing else. A
// window of the keyboard's client size with 92 native push buttons carrying captions in the
// 8-point dialog font, 13 owner-drawn buttons, 7 static controls, common controls 6 through
// its manifest. Its place and client size are the keyboard's, read from the layout file the
// build writes (named by OSK_LAYOUT, as a Windows path).
//   win32_widget_floor.exe            the window, until it is closed
//   win32_widget_floor.exe --second   what a second start must pay: the token, the first
//                                     copy's window found and brought to the front, the end
#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr char kClass[] = "WidgetFloor";
constexpr char kTitle[] = "Win32 Widget Floor";
constexpr int kPushButtons = 92;
constexpr int kOwnerDrawnButtons = 13;
constexpr int kStatics = 7;

HFONT font = nullptr;

// The window's part of the layout file (it comes first), or nothing.
bool ReadLayout(char* text, DWORD size) {
  char path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableA("OSK_LAYOUT", path, sizeof path);
  if (length == 0 || length >= sizeof path) return false;
  HANDLE file =
      CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD read = 0;
  const BOOL done = ReadFile(file, text, size - 1, &read, nullptr);
  CloseHandle(file);
  text[read] = '\0';
  return done && read > 0;
}

// The number after the first "key": in the layout's text, or -1.
int LayoutNumber(const char* text, const char* key) {
  char quoted[32];
  wsprintfA(quoted, "\"%s\":", key);
  const char* at = std::strstr(text, quoted);
  return at == nullptr ? -1 : std::atoi(at + std::strlen(quoted));
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      RECT face = item.rcItem;
      if (item.CtlType == ODT_BUTTON) {
        DrawFrameControl(item.hDC, &face, DFC_BUTTON, DFCS_BUTTONPUSH);
      } else {
        FillRect(item.hDC, &face, GetSysColorBrush(COLOR_HIGHLIGHT));
        Ellipse(item.hDC, face.left, face.top, face.right, face.bottom);
      }
      return TRUE;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

HWND Child(HWND parent, const char* className, const char* text, DWORD style, int index) {
  const int x = 2 + (index % 21) * 28;
  const int y = 2 + (index / 21) * 25;
  HWND child = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, 25, 23,
                               parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

int SecondStart() {
  HANDLE token = CreateMutexA(nullptr, FALSE, kTitle);
  if (HWND first = FindWindowA(kClass, kTitle)) {
    ShowWindow(first, SW_SHOWNOACTIVATE);
    BringWindowToTop(first);
    SetForegroundWindow(first);
  }
  CloseHandle(token);
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  if (std::strstr(commandLine, "--second") != nullptr) return SecondStart();
  static char layout[4096];
  if (!ReadLayout(layout, sizeof layout)) return 1;
  const int left = LayoutNumber(layout, "left");
  const int top = LayoutNumber(layout, "top");
  const int width = LayoutNumber(layout, "client_width");
  const int height = LayoutNumber(layout, "client_height");
  if (width <= 0 || height <= 0 || left < 0 || top < 0) return 1;
  HANDLE token = CreateMutexA(nullptr, FALSE, kTitle);
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_HIGHLIGHT);
  windowClass.lpszClassName = kClass;
  RegisterClassA(&windowClass);

  const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  RECT outer = {0, 0, width, height};
  AdjustWindowRectEx(&outer, style, FALSE, WS_EX_TOPMOST);
  HWND window =
      CreateWindowExA(WS_EX_TOPMOST, kClass, kTitle, style, left, top, outer.right - outer.left,
                      outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
  font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
  int index = 0;
  char caption[8];
  for (int i = 0; i < kPushButtons; ++i, ++index) {
    wsprintfA(caption, "k%d", i);
    Child(window, "BUTTON", caption, BS_PUSHBUTTON, index);
  }
  for (int i = 0; i < kOwnerDrawnButtons; ++i, ++index) {
    Child(window, "BUTTON", "", BS_OWNERDRAW, index);
  }
  for (int i = 0; i < kStatics; ++i, ++index) {
    Child(window, "STATIC", i < 4 ? "Caps" : "", i < 4 ? SS_LEFT : SS_OWNERDRAW, index);
  }
  ShowWindow(window, SW_SHOWNOACTIVATE);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  CloseHandle(token);
  return 0;
}
