#pragma once

#include <vector>

#include "platform/win32/win32_api.h"

// One repaint for everything an event changes. While a batch is open, the form whose control is
// about to change is held still (WM_SETREDRAW off), so caption writes and font changes draw
// nothing; when the batch ends, the form is let go and each changed control is invalidated, and
// all of them are painted in one pass of the message loop. A Shift click writes 48 legends and
// paints them once. Batches nest; the outermost one ends the hold. There is one user-interface
// thread, so one open batch.
class Win32RepaintBatch {
 public:
  Win32RepaintBatch();
  Win32RepaintBatch(const Win32RepaintBatch&) = delete;
  Win32RepaintBatch& operator=(const Win32RepaintBatch&) = delete;
  ~Win32RepaintBatch();

  // Called before a control's window changes: inside a batch, holds it until the batch ends.
  static void Hold(HWND control);

 private:
  Win32RepaintBatch* outer_;
  std::vector<HWND> forms_;
  std::vector<HWND> changed_;
};
