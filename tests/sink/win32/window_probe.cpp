// Reads the running keyboard's windows from another process, as a screen reader or a test
// would, and prints one line per window:
//
//   form hwnd=... left=234 top=527 right=... bottom=... client_width=603 client_height=179
//        style=... exstyle=... visible=1 iconic=0
//   application hwnd=... visible=1 iconic=0
//   foreground hwnd=... class=TApplication
//   control class=Button left=1 top=4 width=25 height=23 visible=1 text=esc
//
// Control places are in the form's client coordinates. With "close" as its argument it asks
// the keyboard to close, as its close box does. Other commands:
//
//   accessible             what a screen reader reads of each control, through MSAA:
//                          "accessible role=43 state=8 value=on name=Num Lock light"
//                          (role and state in hex; value "-" where there is none)
//   measure FACE HEIGHT T  the size of text T in that font: "extent width=24 height=13"
//   syscolor INDEX RRGGBB  sets a system colour, as the control panel does
//   keys                   prints "held=10,A0" (hex): every key the system reads as down now
//   tap VK                 taps the virtual key VK (hex) through keybd_event, as another
//                          program would
//   text CLASS             prints "text=..." of the edit control in the top-level window of
//                          that class, as an application such as Notepad holds what was typed
//   endsession             tells the keyboard the session ends, as log-off does
//                          (WM_QUERYENDSESSION, then WM_ENDSESSION), and leaves it running
//   activate               makes the keyboard's application window the foreground window, as
//                          the taskbar of Windows does when its button is clicked
//   repaint                asks the keyboard's form and every control to paint itself anew, as
//                          the system does when the screen must be drawn again, and prints
//                          "repainted" once none of them has anything left to paint
//   namechanges SECONDS    prints "ready", then listens for SECONDS to the name changes the
//                          keyboard tells screen readers of, and prints one line for each:
//                          "namechange index=12" (the control's place among the form's
//                          children, as the control lines list them)
//   crash                  makes the keyboard process fault: a thread started in it at an
//                          address that holds no code, so the fault goes the way of any
//                          unhandled one

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <objbase.h>
// Defines IID_IAccessible here rather than taking the import library's thunk of that name.
#include <initguid.h>
#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kTitle[] = "On-Screen Keyboard";

unsigned long long Number(HWND window) {
  return static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window));
}

BOOL CALLBACK PrintControl(HWND control, LPARAM formParam) {
  HWND form = reinterpret_cast<HWND>(formParam);
  RECT rect;
  GetWindowRect(control, &rect);
  MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT*>(&rect), 2);
  char className[64] = {};
  GetClassNameA(control, className, sizeof className);
  char text[256] = {};
  GetWindowTextA(control, text, sizeof text);
  std::printf("control class=%s left=%ld top=%ld width=%ld height=%ld visible=%d text=%s\n",
              className, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
              IsWindowVisible(control) ? 1 : 0, text);
  return TRUE;
}

void PrintText(const char* key, BSTR text) {
  std::printf(" %s=", key);
  if (text == nullptr || text[0] == 0) {
    std::printf("-");
  } else {
    for (const wchar_t* c = text; *c; ++c)
      std::printf("%c", *c < 128 ? static_cast<char>(*c) : '?');
  }
}

BOOL CALLBACK PrintAccessible(HWND control, LPARAM) {
  IAccessible* accessible = nullptr;
  const HRESULT found =
      AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                 reinterpret_cast<void**>(&accessible));
  if (FAILED(found)) {
    std::printf("accessible none error=%lX\n", static_cast<unsigned long>(found));
    return TRUE;
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  VARIANT role;
  VariantInit(&role);
  VARIANT state;
  VariantInit(&state);
  accessible->get_accRole(self, &role);
  accessible->get_accState(self, &state);
  BSTR value = nullptr;
  BSTR name = nullptr;
  accessible->get_accValue(self, &value);
  accessible->get_accName(self, &name);
  std::printf("accessible role=%lX state=%lX", role.vt == VT_I4 ? role.lVal : -1L,
              state.vt == VT_I4 ? state.lVal : -1L);
  PrintText("value", value);
  PrintText("name", name);
  std::printf("\n");
  SysFreeString(value);
  SysFreeString(name);
  accessible->Release();
  return TRUE;
}

int PrintHeldKeys() {
  std::printf("held=");
  const char* separator = "";
  for (int key = 1; key < 256; ++key) {
    if (GetAsyncKeyState(key) & 0x8000) {
      std::printf("%s%02X", separator, key);
      separator = ",";
    }
  }
  std::printf("\n");
  return 0;
}

int Tap(const char* key) {
  const BYTE virtualKey = static_cast<BYTE>(std::strtoul(key, nullptr, 16));
  const BYTE scan = static_cast<BYTE>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
  keybd_event(virtualKey, scan, 0, 0);
  keybd_event(virtualKey, scan, KEYEVENTF_KEYUP, 0);
  return 0;
}

int PrintEditText(const char* className) {
  HWND window = FindWindowA(className, nullptr);
  HWND edit = window != nullptr ? FindWindowExA(window, nullptr, "Edit", nullptr) : nullptr;
  if (edit == nullptr) return 1;
  char text[4096] = {};
  SendMessageA(edit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  std::printf("text=%s\n", text);
  return 0;
}

HWND namedForm = nullptr;
int changes[512];
int changeCount = 0;

int ChildIndex(HWND form, HWND child) {
  int index = 0;
  for (HWND at = GetWindow(form, GW_CHILD); at != nullptr; at = GetWindow(at, GW_HWNDNEXT)) {
    if (at == child) return index;
    ++index;
  }
  return -1;
}

void CALLBACK NameChanged(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                          DWORD) {
  if (object != OBJID_CLIENT || child != CHILDID_SELF || changeCount == 512) return;
  changes[changeCount++] = ChildIndex(namedForm, window);
}

int PrintNameChanges(HWND form, const char* seconds) {
  namedForm = form;
  DWORD processId = 0;
  GetWindowThreadProcessId(form, &processId);
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr,
                                       NameChanged, processId, 0, WINEVENT_OUTOFCONTEXT);
  if (hook == nullptr) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  const DWORD end = GetTickCount() + static_cast<DWORD>(std::atof(seconds) * 1000);
  for (DWORD now = GetTickCount(); now < end; now = GetTickCount()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }
  UnhookWinEvent(hook);
  for (int i = 0; i < changeCount; ++i) std::printf("namechange index=%d\n", changes[i]);
  return 0;
}

bool AnyLeftToPaint(HWND form) {
  for (HWND at = GetWindow(form, GW_CHILD); at != nullptr; at = GetWindow(at, GW_HWNDNEXT)) {
    if (IsWindowVisible(at) && GetUpdateRect(at, nullptr, FALSE)) return true;
  }
  return GetUpdateRect(form, nullptr, FALSE) != FALSE;
}

int Repaint(HWND form) {
  if (!RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN)) return 1;
  for (int tries = 0; tries < 500; ++tries) {
    if (!AnyLeftToPaint(form)) {
      std::printf("repainted\n");
      return 0;
    }
    Sleep(20);
  }
  return 1;
}

int Crash(HWND form) {
  DWORD processId = 0;
  GetWindowThreadProcessId(form, &processId);
  HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, processId);
  if (process == nullptr) return 1;
  // Page 0 is never mapped: the thread faults on its first instruction.
  auto* nowhere = reinterpret_cast<LPTHREAD_START_ROUTINE>(static_cast<UINT_PTR>(0x10));
  HANDLE thread = CreateRemoteThread(process, nullptr, 0, nowhere, nullptr, 0, nullptr);
  if (thread == nullptr) return 1;
  WaitForSingleObject(process, 20000);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "keys") == 0) return PrintHeldKeys();
  if (argc == 3 && std::strcmp(argv[1], "tap") == 0) return Tap(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "text") == 0) return PrintEditText(argv[2]);
  if (argc == 5 && std::strcmp(argv[1], "measure") == 0) {
    HFONT font = CreateFontA(std::atoi(argv[3]), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, argv[2]);
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    SIZE size = {};
    GetTextExtentPoint32A(screen, argv[4], static_cast<int>(std::strlen(argv[4])), &size);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    std::printf("extent width=%ld height=%ld\n", size.cx, size.cy);
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "syscolor") == 0) {
    const int element = std::atoi(argv[2]);
    const unsigned long rgb = std::strtoul(argv[3], nullptr, 16);
    const COLORREF colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    return SetSysColors(1, &element, &colour) ? 0 : 1;
  }
  HWND form = FindWindowA("TForm1", kTitle);
  HWND application = FindWindowA("TApplication", kTitle);
  if (form == nullptr) {
    std::printf("no form\n");
    return 1;
  }
  if (argc == 2 && std::strcmp(argv[1], "close") == 0) {
    return PostMessageA(form, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
  }
  if (argc == 2 && std::strcmp(argv[1], "accessible") == 0) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    EnumChildWindows(form, PrintAccessible, 0);
    CoUninitialize();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "crash") == 0) return Crash(form);
  if (argc == 2 && std::strcmp(argv[1], "repaint") == 0) return Repaint(form);
  if (argc == 3 && std::strcmp(argv[1], "namechanges") == 0) return PrintNameChanges(form, argv[2]);
  if (argc == 2 && std::strcmp(argv[1], "activate") == 0) {
    return application != nullptr && SetForegroundWindow(application) ? 0 : 1;
  }
  if (argc == 2 && std::strcmp(argv[1], "endsession") == 0) {
    DWORD_PTR agreed = 0;
    SendMessageTimeoutA(form, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &agreed);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(form, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &ignored);
    return agreed ? 0 : 1;
  }

  RECT outer;
  GetWindowRect(form, &outer);
  RECT client;
  GetClientRect(form, &client);
  std::printf(
      "form hwnd=%llX left=%ld top=%ld right=%ld bottom=%ld client_width=%ld client_height=%ld "
      "style=%08lX exstyle=%08lX visible=%d iconic=%d\n",
      Number(form), outer.left, outer.top, outer.right, outer.bottom, client.right, client.bottom,
      static_cast<unsigned long>(GetWindowLongA(form, GWL_STYLE)),
      static_cast<unsigned long>(GetWindowLongA(form, GWL_EXSTYLE)), IsWindowVisible(form) ? 1 : 0,
      IsIconic(form) ? 1 : 0);
  if (application != nullptr) {
    std::printf("application hwnd=%llX visible=%d iconic=%d owner_of_form=%d\n",
                Number(application), IsWindowVisible(application) ? 1 : 0,
                IsIconic(application) ? 1 : 0, GetWindow(form, GW_OWNER) == application ? 1 : 0);
  }
  HWND foreground = GetForegroundWindow();
  char foregroundClass[64] = {};
  GetClassNameA(foreground, foregroundClass, sizeof foregroundClass);
  std::printf("foreground hwnd=%llX class=%s\n", Number(foreground), foregroundClass);
  EnumChildWindows(form, PrintControl, reinterpret_cast<LPARAM>(form));
  return 0;
}
