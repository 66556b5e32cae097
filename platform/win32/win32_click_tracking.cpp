#include "platform/win32/win32_click_tracking.h"

namespace {

constexpr UINT_PTR kSubclassId = 1;
// Set while the pointer is over the button, until Windows reports that it left.
constexpr char kOverProperty[] = "OnScreenKeyboard.PointerOver";

bool PointerInside(HWND button, LPARAM position) {
  RECT client;
  GetClientRect(button, &client);
  const POINT point = {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  return PtInRect(&client, point) != FALSE;
}

void ShowPressed(HWND button, bool pressed) {
  SendMessageA(button, BM_SETSTATE, pressed ? TRUE : FALSE, 0);
}

LRESULT CALLBACK TrackingProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR, DWORD_PTR data) {
  auto& target = *reinterpret_cast<Win32ClickTarget*>(data);
  const bool tracking = GetCapture() == button;
  switch (message) {
    // A quick second click arrives as a double click; it is a click like any other.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetCapture(button);
      ShowPressed(button, true);
      return 0;
    case WM_MOUSEMOVE:
      if (tracking) ShowPressed(button, PointerInside(button, lParam));
      if (GetPropA(button, kOverProperty) == nullptr) {
        SetPropA(button, kOverProperty, reinterpret_cast<HANDLE>(1));
        TRACKMOUSEEVENT leave = {sizeof leave, TME_LEAVE, button, 0};
        TrackMouseEvent(&leave);
        target.PointerOver(true);
      }
      break;
    case WM_MOUSELEAVE:
      RemovePropA(button, kOverProperty);
      target.PointerOver(false);
      break;
    case WM_LBUTTONUP:
      if (tracking) {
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
      RemovePropA(button, kOverProperty);
      RemoveWindowSubclass(button, TrackingProcedure, kSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(button, message, wParam, lParam);
}

}  // namespace

void TrackClicksWithoutFocus(HWND button, Win32ClickTarget& target) {
  SetWindowSubclass(button, TrackingProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(&target));
}
