#include "platform/win32/key_button_peers.h"

#include <string>

#include "app/application.h"
#include "platform/win32/accessible_names.h"
#include "platform/win32/speed_button_painting.h"

namespace {

// A key without a caption still needs a window text for screen readers; its button draws its
// face but is stopped before it draws that text.
std::string WindowTextOf(const TCaptionControl& control) {
  if (!control.Caption().empty()) return control.Caption();
  return std::string(AccessibleNameOf(control.Name()));
}

bool ShowsNoText(const TCaptionControl& control) {
  return control.Caption().empty() && !AccessibleNameOf(control.Name()).empty();
}

void SetTextIfChanged(HWND window, const std::string& text) {
  char current[256] = {};
  GetWindowTextA(window, current, sizeof current);
  if (text != current) SetWindowTextA(window, text.c_str());
}

}  // namespace

void PushButtonPeer::Create(HWND parent) {
  CreateChild(parent, "BUTTON", BS_PUSHBUTTON, WindowTextOf(button_));
  TrackClicksWithoutFocus(Window(), *this);
}

void PushButtonPeer::Changed(const TControl&) {
  SetTextIfChanged(Window(), WindowTextOf(button_));
  ApplyFont();
}

LRESULT PushButtonPeer::CustomDraw(const NMCUSTOMDRAW& draw) {
  // The face is drawn before this stage, the text after it.
  if (draw.dwDrawStage == CDDS_PREPAINT && ShowsNoText(button_)) return CDRF_SKIPDEFAULT;
  return CDRF_DODEFAULT;
}

void PushButtonPeer::ApplyFont() {
  SendMessageA(Window(), WM_SETFONT,
               reinterpret_cast<WPARAM>(Appearance().fonts.For(button_.FontStyle())), TRUE);
}

void PushButtonPeer::CompletedClick() {
  Application->Dispatch([this] { button_.Click(); });
}

HCURSOR PushButtonPeer::Cursor() const {
  if (button_.Cursor != TCursor::crHandPoint) return nullptr;
  return LoadCursor(nullptr, IDC_HAND);
}

void SpeedButtonPeer::Create(HWND parent) {
  CreateChild(parent, "BUTTON", BS_OWNERDRAW, WindowTextOf(button_));
  TrackClicksWithoutFocus(Window(), *this);
}

void SpeedButtonPeer::Changed(const TControl&) {
  SetTextIfChanged(Window(), WindowTextOf(button_));
  Repaint();
}

void SpeedButtonPeer::Draw(const DRAWITEMSTRUCT& item) {
  PaintSpeedButton(item, button_, Appearance());
}

void SpeedButtonPeer::CompletedClick() {
  Application->Dispatch([this] { button_.Click(); });
}
