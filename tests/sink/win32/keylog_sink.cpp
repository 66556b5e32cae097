// The target the Windows end-to-end tests type into: an ordinary window that takes the focus
// and writes every keyboard message it gets to the file named on its command line, one line
// each, written through at once so a test can read it while the window runs.
//
//   WM_KEYDOWN wparam=45 scan=12 ext=0 fg=00000000000200A4
//
// wparam is the virtual key (or the character of WM_CHAR), scan and ext come from lParam, and
// fg is the foreground window when the message was handled. The first line, "ready hwnd=...",
// names the window, so a test can tell whether the foreground stayed with it.

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

HANDLE logFile = INVALID_HANDLE_VALUE;

void WriteLine(const char* line) {
  DWORD written = 0;
  WriteFile(logFile, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
}

const char* KeyMessageName(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
      return "WM_KEYDOWN";
    case WM_KEYUP:
      return "WM_KEYUP";
    case WM_SYSKEYDOWN:
      return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP:
      return "WM_SYSKEYUP";
    case WM_CHAR:
      return "WM_CHAR";
    case WM_SYSCHAR:
      return "WM_SYSCHAR";
    case WM_DEADCHAR:
      return "WM_DEADCHAR";
    default:
      return nullptr;
  }
}

LRESULT CALLBACK SinkProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (const char* name = KeyMessageName(message)) {
    char line[128];
    std::snprintf(
        line, sizeof line, "%s wparam=%02X scan=%02X ext=%d fg=%016llX\n", name,
        static_cast<unsigned>(wParam), static_cast<unsigned>((lParam >> 16) & 0xFF),
        static_cast<int>((lParam >> 24) & 1),
        static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(GetForegroundWindow())));
    WriteLine(line);
    // Handled here, never passed on: the window menu that Alt or F10 would open would swallow
    // the keys that follow.
    return 0;
  }
  if (message == WM_ACTIVATE) {
    char line[64];
    std::snprintf(line, sizeof line, "WM_ACTIVATE state=%u\n",
                  static_cast<unsigned>(LOWORD(wParam)));
    WriteLine(line);
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc != 2 && __argc != 3) return 2;
  // A second sink, a second application to switch to, has a title of its own and stands beside
  // the first.
  const bool second = __argc == 3;
  logFile = CreateFileA(__argv[1], GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
  if (logFile == INVALID_HANDLE_VALUE) return 3;

  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = SinkProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = "KeyLogSink";
  RegisterClassA(&windowClass);
  // Well clear of the keyboard, so the pointer never crosses it on the way to a key.
  HWND window =
      CreateWindowExA(0, "KeyLogSink", second ? __argv[2] : "Key Log Sink", WS_OVERLAPPEDWINDOW,
                      second ? 440 : 20, 20, 400, 300, nullptr, nullptr, instance, nullptr);
  char line[64];
  std::snprintf(line, sizeof line, "ready hwnd=%016llX\n",
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
  WriteLine(line);
  ShowWindow(window, SW_SHOW);

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  CloseHandle(logFile);
  return 0;
}
