// Foreground return: WinEvent hooks on foreground and focus changes, the foreground read at each
// click, and the shell's windows that the foreground only passes through.

#include "platform/win32/win32_foreground_return.h"

#include <cstring>

namespace {

// The shell's own windows that take the foreground on the way to us: the taskbar when its
// button is clicked, the Alt+Tab switcher. The foreground never goes back to them.
// clang-format off
constexpr const char* kPassingShellWindows[] = {
  "Shell_TrayWnd",
  "Shell_SecondaryTrayWnd",
  "MultitaskingViewFrame",
  "ForegroundStaging",
  "XamlExplorerHostIslandWindow",
};
// clang-format on

bool IsPassingShellWindow(HWND window) {
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  for (const char* passing : kPassingShellWindows) {
    if (std::strcmp(className, passing) == 0) return true;
  }
  return false;
}

// The system calls back with no context of ours; one program has one application window.
Win32ForegroundReturn* instance = nullptr;

}  // namespace

Win32ForegroundReturn::Win32ForegroundReturn() {
  instance = this;
}

void Win32ForegroundReturn::Listen() {
  if (hook_ != nullptr || focusHook_ != nullptr) return;
  hook_ = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                          ForegroundChanged, 0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
  focusHook_ = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, FocusChanged, 0, 0,
                               WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
}

Win32ForegroundReturn::~Win32ForegroundReturn() {
  if (hook_ != nullptr) UnhookWinEvent(hook_);
  if (focusHook_ != nullptr) UnhookWinEvent(focusHook_);
  instance = nullptr;
}

void Win32ForegroundReturn::Remember() {
  Remember(GetForegroundWindow());
}

void Win32ForegroundReturn::Remember(HWND window) {
  DWORD process = 0;
  if (window == nullptr || GetWindowThreadProcessId(window, &process) == 0) return;
  if (process != GetCurrentProcessId() && !IsPassingShellWindow(window)) previous_ = window;
}

void Win32ForegroundReturn::GiveBack() const {
  if (previous_ == nullptr || !IsWindow(previous_)) return;
  SetForegroundWindow(previous_);
  // Nothing of ours stays active either, so the next switch to us activates anew and is
  // handed back again.
  SetActiveWindow(nullptr);
}

void Win32ForegroundReturn::RememberAtClick() {
  if (instance != nullptr) instance->Remember();
}

// The focus moves inside a window as well as between them; its top-level window is the one the
// user is in.
void CALLBACK Win32ForegroundReturn::FocusChanged(HWINEVENTHOOK, DWORD, HWND window, LONG, LONG,
                                                  DWORD, DWORD) {
  if (instance != nullptr && window != nullptr) instance->Remember(GetAncestor(window, GA_ROOT));
}

void CALLBACK Win32ForegroundReturn::ForegroundChanged(HWINEVENTHOOK, DWORD, HWND window,
                                                       LONG object, LONG, DWORD, DWORD) {
  if (instance != nullptr && object == OBJID_WINDOW) instance->Remember(window);
}
