#pragma once

#include "platform/win32/win32_api.h"

// The button parts of the current visual style, for the buttons the program draws itself, so
// they look like the native push buttons beside them. uxtheme is loaded at run time: the
// program keeps to the DLLs every Windows has, and draws the classic look where visual styles
// are off or unknown.
class Win32ButtonTheme {
 public:
  Win32ButtonTheme() = default;
  Win32ButtonTheme(const Win32ButtonTheme&) = delete;
  Win32ButtonTheme& operator=(const Win32ButtonTheme&) = delete;
  ~Win32ButtonTheme() { Close(); }

  // (Re)opens the style's button parts for `window`; none while visual styles are off.
  void Open(HWND window);
  void Close();
  bool Active() const { return theme_ != nullptr; }
  // Draws a push button's face, pressed, lit (under the pointer) or plain, and gives the part
  // of it that content goes in.
  void DrawPushButton(HDC dc, const RECT& face, bool pressed, bool lit, RECT& content) const;

 private:
  void* theme_ = nullptr;
};
