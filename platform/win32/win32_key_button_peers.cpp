#include "platform/win32/win32_key_button_peers.h"

#include <oleacc.h>

#include <string>

#include "legends/spoken_legends.h"
#include "platform/win32/win32_repaint_batch.h"
#include "platform/win32/win32_speed_button_painting.h"
#include "toolkit/application.h"
#include "toolkit/platform_events.h"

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

// Returns whether it changed.
bool SetTextIfChanged(HWND window, const std::string& text) {
  char current[256] = {};
  GetWindowTextA(window, current, sizeof current);
  if (text == current) return false;
  SetWindowTextA(window, text.c_str());
  return true;
}

// The key's full name while it shows the legend it started with; the spoken name of the legend
// it shows once a legend update has changed it.
std::string SpokenName(const TCaptionControl& control, const std::string& initialCaption) {
  if (control.Caption() == initialCaption) return std::string(control.AccessibleName);
  const auto spoken = SpokenLegend(control.Caption());
  return std::string(spoken ? *spoken : std::string_view(control.Caption()));
}

}  // namespace

void Win32KeyPeer::CreateKey(HWND parent, DWORD style) {
  initialCaption_ = key_.Caption();
  CreateChild(parent, "BUTTON", style, WindowTextOf(key_));
  TrackClicksWithoutFocus(Window(), *this);
}

void Win32KeyPeer::TakeCaption() {
  Win32RepaintBatch::Hold(Window());
  if (SetTextIfChanged(Window(), WindowTextOf(key_))) {
    NotifyAccessibleChange(Window(), EVENT_OBJECT_NAMECHANGE);
  }
}

Win32AccessibleFacts Win32KeyPeer::KeyFacts() const {
  Win32AccessibleFacts facts;
  facts.name = SpokenName(key_, initialCaption_);
  // Said although the system's proxy knows push buttons: Wine's does not.
  facts.role = ROLE_SYSTEM_PUSHBUTTON;
  return facts;
}

void Win32KeyPeer::CompletedClick() {
  const Win32RepaintBatch batch;
  InputClick(form_, control_);
}

void Win32PushButtonPeer::Changed(const TControl&) {
  TakeCaption();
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

HCURSOR Win32PushButtonPeer::Cursor() const {
  if (button_.Cursor != TCursor::crHandPoint) return nullptr;
  return LoadCursor(nullptr, IDC_HAND);
}

void Win32SpeedButtonPeer::Changed(const TControl&) {
  TakeCaption();
  if (button_.Down() != wasDown_) {
    wasDown_ = button_.Down();
    NotifyAccessibleChange(Window(), EVENT_OBJECT_STATECHANGE);
  }
  Repaint();
}

Win32AccessibleFacts Win32SpeedButtonPeer::AccessibleFacts() const {
  Win32AccessibleFacts facts = KeyFacts();
  if (button_.Down()) facts.addedStates = STATE_SYSTEM_PRESSED | STATE_SYSTEM_CHECKED;
  return facts;
}

void Win32SpeedButtonPeer::Draw(const DRAWITEMSTRUCT& item) {
  PaintSpeedButton(item, button_, Appearance(), pointerOver_);
}

void Win32SpeedButtonPeer::PointerOver(bool over) {
  pointerOver_ = over;
  // Only the visual style lights a button under the pointer.
  if (Appearance().buttonTheme.Active()) Repaint();
}
