#include "platform/win32/win32_key_button_peers.h"

#include <string>

#include "platform/win32/win32_repaint_batch.h"
#include "platform/win32/win32_speed_button_painting.h"
#include "toolkit/application.h"

namespace {

// A key without a caption still needs a window text for screen readers; its button draws its
// face but is stopped before it draws that text.
std::string WindowTextOf(const TCaptionControl& control) {
  if (!control.Caption().empty()) return control.Caption();
  return std::string(control.AccessibleName);
}

bool ShowsNoText(const TCaptionControl& control) {
  return control.Caption().empty() && !control.AccessibleName.empty();
}

void SetTextIfChanged(HWND window, const std::string& text) {
  char current[256] = {};
  GetWindowTextA(window, current, sizeof current);
  if (text != current) SetWindowTextA(window, text.c_str());
}

}  // namespace

void Win32PushButtonPeer::Create(HWND parent) {
  CreateChild(parent, "BUTTON", BS_PUSHBUTTON, WindowTextOf(button_));
  TrackClicksWithoutFocus(Window(), *this);
}

void Win32PushButtonPeer::Changed(const TControl&) {
  Win32RepaintBatch::Hold(Window());
  SetTextIfChanged(Window(), WindowTextOf(button_));
  ApplyFont();
}

LRESULT Win32PushButtonPeer::CustomDraw(const NMCUSTOMDRAW& draw) {
  // The face is drawn before this stage, the text after it.
  if (draw.dwDrawStage == CDDS_PREPAINT && ShowsNoText(button_)) return CDRF_SKIPDEFAULT;
  return CDRF_DODEFAULT;
}

// A caption write leaves the font as it was; setting it again would repaint the button again.
void Win32PushButtonPeer::ApplyFont() {
  HFONT font = Appearance().fonts.For(button_.FontStyle());
  if (reinterpret_cast<HFONT>(SendMessageA(Window(), WM_GETFONT, 0, 0)) == font) return;
  SendMessageA(Window(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void Win32PushButtonPeer::CompletedClick() {
  const Win32RepaintBatch batch;
  application_.Dispatch([this] { button_.Click(); });
}

HCURSOR Win32PushButtonPeer::Cursor() const {
  if (button_.Cursor != TCursor::crHandPoint) return nullptr;
  return LoadCursor(nullptr, IDC_HAND);
}

void Win32SpeedButtonPeer::Create(HWND parent) {
  CreateChild(parent, "BUTTON", BS_OWNERDRAW, WindowTextOf(button_));
  TrackClicksWithoutFocus(Window(), *this);
}

void Win32SpeedButtonPeer::Changed(const TControl&) {
  Win32RepaintBatch::Hold(Window());
  SetTextIfChanged(Window(), WindowTextOf(button_));
  Repaint();
}

void Win32SpeedButtonPeer::Draw(const DRAWITEMSTRUCT& item) {
  PaintSpeedButton(item, button_, Appearance());
}

void Win32SpeedButtonPeer::CompletedClick() {
  const Win32RepaintBatch batch;
  application_.Dispatch([this] { button_.Click(); });
}
