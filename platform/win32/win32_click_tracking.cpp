#include "platform/win32/win32_click_tracking.h"

#include <unordered_map>

namespace {

// The buttons taken over, each with its target, the procedure it had and whether the pointer is
// over it (until Windows reports that it left). Kept here rather than in window properties
// (SetWindowSubclass keeps its data in one and reads it for every message): under Wine every
// property read is a round trip to the server.
struct TrackedButton {
  Win32ClickTarget* target;
  WNDPROC original;
  bool pointerOver;
};

std::unordered_map<HWND, TrackedButton>& TrackedButtons() {
  static std::unordered_map<HWND, TrackedButton> buttons;
  return buttons;
}

bool PointerInside(HWND button, LPARAM position) {
  RECT client;
  GetClientRect(button, &client);
  const POINT point = {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  return PtInRect(&client, point) != FALSE;
}

void ShowPressed(HWND button, bool pressed) {
  SendMessageA(button, BM_SETSTATE, pressed ? TRUE : FALSE, 0);
}

LRESULT CALLBACK TrackingProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto found = TrackedButtons().find(button);
  if (found == TrackedButtons().end()) return DefWindowProcA(button, message, wParam, lParam);
  TrackedButton& tracked = found->second;
  const WNDPROC original = tracked.original;
  Win32ClickTarget& target = *tracked.target;
  // Asked only for the messages that need it: under Wine GetCapture is a round trip to the server.
  const auto tracking = [button] { return GetCapture() == button; };
  switch (message) {
    // A quick second click arrives as a double click; it is a click like any other.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetCapture(button);
      ShowPressed(button, true);
      return 0;
    case WM_MOUSEMOVE:
      if (tracking()) ShowPressed(button, PointerInside(button, lParam));
      if (!tracked.pointerOver) {
        tracked.pointerOver = true;
        TRACKMOUSEEVENT leave = {sizeof leave, TME_LEAVE, button, 0};
        TrackMouseEvent(&leave);
        target.PointerOver(true);
      }
      break;
    case WM_MOUSELEAVE:
      tracked.pointerOver = false;
      target.PointerOver(false);
      break;
    case WM_LBUTTONUP:
      if (tracking()) {
        const bool inside = PointerInside(button, lParam);
        ReleaseCapture();
        if (inside) target.CompletedClick();
      }
      return 0;
    case WM_CAPTURECHANGED:
      ShowPressed(button, false);
      break;
    case WM_SETCURSOR:
      if (HCURSOR cursor = target.Cursor(); cursor != nullptr && LOWORD(lParam) == HTCLIENT) {
        SetCursor(cursor);
        return TRUE;
      }
      break;
    case WM_NCDESTROY:
      SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
      TrackedButtons().erase(found);
      break;
    default:
      break;
  }
  return CallWindowProcA(original, button, message, wParam, lParam);
}

}  // namespace

void TrackClicksWithoutFocus(HWND button, Win32ClickTarget& target) {
  const auto original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TrackingProcedure)));
  TrackedButtons()[button] = {&target, original, false};
}
