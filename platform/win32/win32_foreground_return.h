#pragma once

// Foreground return: the foreground window of another program, remembered so that it gets the
// foreground back when the user switches to the keyboard.

#include "platform/win32/win32_api.h"

// Remembers which window of another program was last in the foreground, so that when this
// program's application window is made the foreground window (a click on its taskbar button,
// Alt+Tab), the foreground goes back there and typing carries on where it was. Told of each
// change by every means the system has: foreground changes where the system reports them (Wine
// does not), the top-level window of each focus change, and the foreground read at each of the
// keyboard's own clicks and whenever the keyboard comes on the screen. Nothing runs while
// nothing changes.
class Win32ForegroundReturn {
 public:
  Win32ForegroundReturn();
  Win32ForegroundReturn(const Win32ForegroundReturn&) = delete;
  Win32ForegroundReturn& operator=(const Win32ForegroundReturn&) = delete;
  ~Win32ForegroundReturn();

  // From now on follows the foreground and focus changes of other programs. Asked for once the
  // keyboard is on the screen: under Wine, while any WinEvent hook exists, every window made
  // tells it of its creation through a round trip to the server.
  void Listen();
  // Takes note of the foreground window now, unless it is one of this program's.
  void Remember();
  // Gives the foreground back to the window that had it last, if it is still there.
  void GiveBack() const;
  // At a click on the keyboard, which never takes the foreground: the window in the foreground
  // is the one the user types into.
  static void RememberAtClick();

 private:
  void Remember(HWND window);
  static void CALLBACK ForegroundChanged(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                         LONG child, DWORD thread, DWORD time);
  static void CALLBACK FocusChanged(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                    LONG child, DWORD thread, DWORD time);

  HWINEVENTHOOK hook_ = nullptr;
  HWINEVENTHOOK focusHook_ = nullptr;
  HWND previous_ = nullptr;
};
