#include "platform/win32/win32_static_control_peers.h"

#include <oleacc.h>

#include <algorithm>

#include "platform/win32/win32_dpi_scaling.h"
#include "platform/win32/win32_picture_painting.h"
#include "platform/win32/win32_system_colors.h"

void Win32LampPeer::Create(HWND parent) {
  CreateChild(parent, "STATIC", SS_OWNERDRAW, "");
}

void Win32LampPeer::Changed(const TControl&) {
  if (Lit() != wasLit_) {
    wasLit_ = Lit();
    NotifyAccessibleChange(Window(), EVENT_OBJECT_STATECHANGE);
    NotifyAccessibleChange(Window(), EVENT_OBJECT_VALUECHANGE);
  }
  Repaint();
}

Win32AccessibleFacts Win32LampPeer::AccessibleFacts() const {
  Win32AccessibleFacts facts = Win32ControlPeer::AccessibleFacts();
  facts.role = ROLE_SYSTEM_INDICATOR;
  facts.addedStates = STATE_SYSTEM_READONLY | (Lit() ? STATE_SYSTEM_CHECKED : 0);
  facts.value = Lit() ? "on" : "off";
  return facts;
}

void Win32LampPeer::Draw(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  const RECT box = item.rcItem;
  FillRect(dc, &box, Appearance().groundBrush);

  // As wide as the box and centred in its height; the outline is a pixel wide at 96 dpi.
  const int side = std::min(box.right - box.left, box.bottom - box.top);
  const int top = box.top + (box.bottom - box.top - side) / 2;
  const int penWidth = std::max(1, ScaleToDpi(1, Appearance().dpi));
  HPEN pen = CreatePen(PS_INSIDEFRAME, penWidth, ColorRefOf(shape_.PenColor));
  HBRUSH brush = CreateSolidBrush(ColorRefOf(shape_.BrushColor()));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  Ellipse(dc, box.left, top, box.left + side, top + side);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void Win32LabelPeer::Create(HWND parent) {
  // Never wrapped: the layout gives each label exactly the width of its text.
  CreateChild(parent, "STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, label_.Caption());
}

void Win32LabelPeer::Changed(const TControl&) {
  SetWindowTextA(Window(), label_.Caption().c_str());
  ApplyFont();
}

void Win32LabelPeer::ApplyFont() {
  SendMessageA(Window(), WM_SETFONT,
               reinterpret_cast<WPARAM>(Appearance().fonts.For(label_.FontStyle())), TRUE);
}

RECT Win32LabelPeer::Fitted(RECT scaled) const {
  // At the layout's own dpi the designer's sizes are the text's.
  if (Appearance().dpi == kLayoutDpi) return scaled;
  HDC screen = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(screen, Appearance().fonts.For(label_.FontStyle()));
  SIZE text = {};
  GetTextExtentPoint32A(screen, label_.Caption().c_str(), static_cast<int>(label_.Caption().size()),
                        &text);
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  scaled.right = std::max(scaled.right, scaled.left + text.cx);
  scaled.bottom = std::max(scaled.bottom, scaled.top + text.cy);
  return scaled;
}

void Win32ImagePeer::Create(HWND parent) {
  CreateChild(parent, "STATIC", SS_OWNERDRAW, "");
}

void Win32ImagePeer::Draw(const DRAWITEMSTRUCT& item) {
  FillRect(item.hDC, &item.rcItem, Appearance().groundBrush);
  if (image_.Image != nullptr) DrawTransparentPicture(item.hDC, *image_.Image, item.rcItem);
}
