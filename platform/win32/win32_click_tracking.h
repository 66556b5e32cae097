#pragma once

#include "platform/win32/win32_api.h"

// What a tracked button reports: a completed click, and the cursor it wants over it.
class Win32ClickTarget {
 public:
  virtual ~Win32ClickTarget() = default;
  virtual void CompletedClick() = 0;
  // nullptr keeps the window class's cursor.
  virtual HCURSOR Cursor() const = 0;
  // The pointer came onto the button or left it; a native button shows that itself.
  virtual void PointerOver(bool) {}
};

// Takes over the mouse handling of a native button: pressed while the left button is held over
// it, a completed click when released over it, nothing when released elsewhere. Unlike the
// button's own handling it never calls SetFocus, which would activate the keyboard window and
// take the focus from the application being typed into.
void TrackClicksWithoutFocus(HWND button, Win32ClickTarget& target);
