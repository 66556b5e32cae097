// Form window: the window class of the form, its size and place at the monitor's dpi and
// inside the work area, its ground and text colours (high contrast too), and the messages that
// become the core's events.

#include "platform/win32/win32_form_window.h"

#include <algorithm>

#include "platform/win32/win32_foreground_return.h"
#include "platform/win32/win32_input.h"
#include "toolkit/application.h"
#include "toolkit/platform_events.h"

namespace {

// The window class is named after the form class, as the toolkit names its form windows.
constexpr char kFormWindowClass[] = "TForm1";

// A single border that cannot be dragged to resize, a caption, the system menu with the close
// box, and a minimize box but no maximize box.
constexpr DWORD kFormStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// Posted on a lock key's raw input, so the lamps are read once the system has taken the key.
constexpr UINT kLockKeyInput = WM_APP + 1;

DWORD CreationExStyle(const TForm& form) {
  return form.StayOnTop ? WS_EX_TOPMOST : 0;
}

HBRUSH GroundBrushOf(TColor color) {
  if (IsSystemColor(color)) return GetSysColorBrush(static_cast<int>(color & 0xFF));
  return CreateSolidBrush(ColorRefOf(color));
}

// Whether the user has turned high contrast on. Read afresh each time the form paints, as the
// user can turn it on and off while the program runs.
bool HighContrastOn() {
  HIGHCONTRASTA settings = {};
  settings.cbSize = sizeof settings;
  if (!SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof settings, &settings, 0)) return false;
  return (settings.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

// The colour of text on the form's ground: the form's text colour, except in high contrast,
// where the ground is the highlight colour and only the highlight text colour is sure to read
// on it.
COLORREF GroundTextColor(const Win32FormAppearance& appearance) {
  if (HighContrastOn() && appearance.groundColor == clHighlight) {
    return GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  return ColorRefOf(appearance.textColor);
}

// The start of a span of `length` from `start`, moved the least distance that puts it within
// [low, high); the low edge wins when it cannot fit.
LONG Inside(LONG start, LONG length, LONG low, LONG high) {
  return std::max(low, std::min(start, high - length));
}

// Where a window of the outer rectangle `outer` goes so that all of it lies inside `area`: moved
// the least distance that does it, or to the area's top-left corner where it is too large.
POINT TopLeftInside(const RECT& outer, const RECT& area) {
  return POINT{Inside(outer.left, outer.right - outer.left, area.left, area.right),
               Inside(outer.top, outer.bottom - outer.top, area.top, area.bottom)};
}

// The work area (the screen less the taskbar and docked bars) of the monitor that holds most
// of `outer`.
RECT WorkAreaFor(const RECT& outer) {
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoA(MonitorFromRect(&outer, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return monitor.rcWork;
  }
  RECT area = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

}  // namespace

void Win32FormWindow::RegisterClass(HINSTANCE instance, HICON icon, HICON smallIcon) {
  RegisterOwnedWindowClass<Win32FormWindow>(instance, kFormWindowClass, icon, smallIcon);
}

Win32FormWindow::Win32FormWindow(TForm& form, HINSTANCE instance, HWND applicationWindow)
    : form_(form) {
  appearance_.groundColor = form.Color;
  appearance_.textColor = form.FontColor;
  appearance_.groundBrush = GroundBrushOf(form.Color);
  window_ =
      CreateWindowExA(CreationExStyle(form), kFormWindowClass, form.Caption.c_str(), kFormStyle,
                      form.Left, form.Top, 0, 0, applicationWindow, nullptr, instance, this);
  // Only now is the monitor known, and with it the dpi to lay out for.
  appearance_.dpi = WindowDpi(window_);
  ApplyDpi(appearance_.dpi, POINT{form.Left, form.Top});
  KeepInsideWorkArea();
  ReceiveKeyboardInput(window_);
}

void Win32FormWindow::CreateControls() {
  if (!peers_.empty()) return;
  // The face, the fonts and the style's button parts are only for the controls: a second copy,
  // which ends before it shows, never looks up a font or loads the style.
  faceName_ = ScalableFaceFor(form_.FontName);
  appearance_.fonts.Create(faceName_, form_.FontHeight, appearance_.dpi);
  appearance_.buttonTheme.Open(window_);
  // Each control is made where Place would put it, with its font: placing it again would only
  // repeat the move and invalidate it once more.
  for (const ControlRef& control : form_.Controls()) {
    peers_.push_back(CreateControlPeer(control, window_, appearance_, form_));
  }
}

void Win32FormWindow::PaintControls() const {
  const Win32RepaintBatch batch;
  for (const auto& peer : peers_) Win32RepaintBatch::Hold(peer->Window());
}

Win32FormWindow::~Win32FormWindow() {
  peers_.clear();
  DestroyWindow(window_);
  if (!IsSystemColor(appearance_.groundColor)) DeleteObject(appearance_.groundBrush);
}

SIZE Win32FormWindow::OuterSize(UINT dpi) const {
  const RECT client = {0, 0, ScaleToDpi(form_.ClientWidth, dpi),
                       ScaleToDpi(form_.ClientHeight, dpi)};
  const RECT outer =
      OuterRectForClient(client, static_cast<DWORD>(GetWindowLongPtrA(window_, GWL_STYLE)),
                         static_cast<DWORD>(GetWindowLongPtrA(window_, GWL_EXSTYLE)), dpi);
  return SIZE{outer.right - outer.left, outer.bottom - outer.top};
}

void Win32FormWindow::ApplyDpi(UINT dpi, POINT origin) {
  // The old fonts stay alive until every control has been given the new ones. Before the
  // controls are made there are no fonts yet: they are made at the dpi of that time.
  Win32FormFonts previous;
  if (dpi != appearance_.dpi && !peers_.empty()) {
    previous = std::move(appearance_.fonts);
    appearance_.fonts.Create(faceName_, form_.FontHeight, dpi);
  }
  appearance_.dpi = dpi;
  const SIZE size = OuterSize(dpi);
  SetWindowPos(window_, nullptr, origin.x, origin.y, size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  for (const auto& peer : peers_) peer->Place();
}

void Win32FormWindow::KeepInsideWorkArea() {
  RECT outer;
  GetWindowRect(window_, &outer);
  const POINT inside = TopLeftInside(outer, WorkAreaFor(outer));
  if (inside.x == outer.left && inside.y == outer.top) return;
  SetWindowPos(window_, nullptr, inside.x, inside.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32FormWindow::ShowLockStates() {
  InputLockStateChange(form_);
}

void Win32FormWindow::RepaintAll() const {
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT Win32FormWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Clicks reach the keys but never activate the window, so the focus stays where it is.
    case WM_MOUSEACTIVATE:
      Win32ForegroundReturn::RememberAtClick();
      return MA_NOACTIVATE;
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(window_, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, appearance_.groundBrush);
      return 1;
    }
    // A themed push button fills around its rounded corners with this brush: the form's
    // ground, as around the speed buttons.
    case WM_CTLCOLORBTN:
      return reinterpret_cast<LRESULT>(appearance_.groundBrush);
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, GroundTextColor(appearance_));
      SetBkColor(dc, ColorRefOf(appearance_.groundColor));
      return reinterpret_cast<LRESULT>(appearance_.groundBrush);
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (Win32ControlPeer* peer = PeerOfWindow(item.hwndItem)) peer->Draw(item);
      return TRUE;
    }
    case WM_SYSCOMMAND:
      // Minimizing the form minimizes the application, which hides the form with it.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        ShowWindow(GetWindow(window_, GW_OWNER), SW_SHOWMINNOACTIVE);
        return 0;
      }
      break;
    case WM_INPUT:
      if (IsLockKeyRelease(reinterpret_cast<HRAWINPUT>(lParam))) {
        PostMessageA(window_, kLockKeyInput, 0, 0);
      }
      break;  // the default procedure frees the input
    case kLockKeyInput:
      ShowLockStates();
      return 0;
    case WM_ENDSESSION:
      // Log-off or shut-down ends the process once this returns, without a WM_CLOSE: the form
      // is closed now, as any other end closes it, and its OnClose sends the key-ups.
      if (wParam) InputClose(form_);
      return 0;
    case WM_CLOSE:
      // The window goes when the program ends; an OnClose that fails leaves it open.
      InputClose(form_);
      return 0;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      Win32ControlPeer* peer = PeerOfWindow(header.hwndFrom);
      if (header.code == NM_CUSTOMDRAW && peer != nullptr) {
        return peer->CustomDraw(*reinterpret_cast<const NMCUSTOMDRAW*>(lParam));
      }
      break;
    }
    // The ground and text colours are read as the controls paint; they only need painting.
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
      RepaintAll();
      break;
    case WM_THEMECHANGED:
      appearance_.buttonTheme.Open(window_);
      RepaintAll();
      break;
    case WM_GETDPISCALEDSIZE: {
      *reinterpret_cast<SIZE*>(lParam) = OuterSize(static_cast<UINT>(wParam));
      return TRUE;
    }
    case WM_DPICHANGED: {
      const auto& suggested = *reinterpret_cast<const RECT*>(lParam);
      ApplyDpi(HIWORD(wParam), POINT{suggested.left, suggested.top});
      InvalidateRect(window_, nullptr, TRUE);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcA(window_, message, wParam, lParam);
}
