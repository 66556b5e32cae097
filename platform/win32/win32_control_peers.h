#pragma once

// Control peers: the child window of each control of a form, native buttons and statics,
// which is also the object a screen reader names.

#include <memory>
#include <string>

#include "platform/win32/win32_accessibility.h"
#include "platform/win32/win32_painting.h"
#include "toolkit/widgets.h"

class TForm;

// A control's child window. Every control gets one, so each key is an object a screen reader
// can name, and Windows clips what lies beyond the client area.
class Win32ControlPeer : public ControlPeer, public Win32AccessibleSource {
 public:
  Win32ControlPeer(TControl& control, const Win32FormAppearance& appearance)
      : control_(control), appearance_(appearance) {}
  Win32ControlPeer(const Win32ControlPeer&) = delete;
  Win32ControlPeer& operator=(const Win32ControlPeer&) = delete;
  ~Win32ControlPeer() override;

  // Creates the child window in `parent`, showing the control as it is now.
  virtual void Create(HWND parent) = 0;
  HWND Window() const { return window_; }
  // Moves the child to its layout place at the form's current dpi, and takes the new fonts.
  void Place();
  // Paints an owner-drawn child.
  virtual void Draw(const DRAWITEMSTRUCT&) {}
  // The control's accessible name from the form description, standard answers otherwise.
  Win32AccessibleFacts AccessibleFacts() const override;
  // Answers a native control's custom-draw notification.
  virtual LRESULT CustomDraw(const NMCUSTOMDRAW&) { return CDRF_DODEFAULT; }
  // Draws the client area into `dc` where the peer can, as the control's own paint would;
  // false leaves it to the control.
  virtual bool PrintClient(HDC) { return false; }
  // The font the control draws its text with, as WM_GETFONT answers it to a screen reader or a
  // magnifier; null for a control that shows no text.
  virtual HFONT DrawnFont() const { return nullptr; }

 protected:
  void CreateChild(HWND parent, const char* className, DWORD style, const std::string& text);
  // A control held by a repaint batch is drawn when the batch ends.
  void Repaint() const {
    if (!Win32RepaintBatch::Holds(window_)) InvalidateRect(window_, nullptr, FALSE);
  }
  const Win32FormAppearance& Appearance() const { return appearance_; }
  // Gives the child its font; `redraw` false while it is being made, as it is drawn whole once
  // it shows.
  virtual void ApplyFont(bool /*redraw*/) {}
  // The child's place at the form's dpi, from its layout place scaled.
  virtual RECT Fitted(RECT scaled) const { return scaled; }

 private:
  TControl& control_;
  const Win32FormAppearance& appearance_;
  HWND window_ = nullptr;
};

// The peer of the control's kind, its child window created in `parent`.
// A click on a button peer is raised through `application`, which reports what escapes it.
std::unique_ptr<Win32ControlPeer> CreateControlPeer(const ControlRef& control, HWND parent,
                                                    const Win32FormAppearance& appearance,
                                                    TForm& form);

// The peer of a child window, for the messages its form receives about it.
Win32ControlPeer* PeerOfWindow(HWND child);
