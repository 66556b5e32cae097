#include "platform/win32/win32_repaint_batch.h"

#include <algorithm>

namespace {

Win32RepaintBatch* openBatch = nullptr;

bool Contains(const std::vector<HWND>& windows, HWND window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

}  // namespace

Win32RepaintBatch::Win32RepaintBatch() : outer_(openBatch) {
  if (outer_ == nullptr) openBatch = this;
}

Win32RepaintBatch::~Win32RepaintBatch() {
  if (outer_ != nullptr) return;
  openBatch = nullptr;
  for (HWND form : forms_) SendMessageA(form, WM_SETREDRAW, TRUE, 0);
  for (HWND control : changed_) InvalidateRect(control, nullptr, TRUE);
}

void Win32RepaintBatch::Hold(HWND control) {
  if (openBatch == nullptr || control == nullptr) return;
  if (Contains(openBatch->changed_, control)) return;
  openBatch->changed_.push_back(control);
  HWND form = GetParent(control);
  if (form == nullptr || Contains(openBatch->forms_, form)) return;
  // Holding the form drops what waits to be painted on it, so that is painted first.
  UpdateWindow(form);
  SendMessageA(form, WM_SETREDRAW, FALSE, 0);
  openBatch->forms_.push_back(form);
}
