#pragma once

#include <string>

#include "platform/win32/win32_click_tracking.h"
#include "platform/win32/win32_control_peer.h"
#include "toolkit/widgets.h"

// What both kinds of key share: a native button child that tracks its own clicks without taking
// the focus, a window text a screen reader can read, and a click raised in one repaint batch.
class Win32KeyPeer : public Win32ControlPeer, private Win32ClickTarget {
 protected:
  Win32KeyPeer(TCaptionControl& key, ControlRef control, const Win32FormAppearance& appearance,
               TForm& form)
      : Win32ControlPeer(key, appearance), key_(key), control_(control), form_(form) {}

  // Creates the child with its window text, remembering the legend it starts with.
  void CreateKey(HWND parent, DWORD style);
  // Takes a new caption into the window text, telling screen readers when it changed.
  void TakeCaption();
  // Its full name while it shows the legend it started with, else that legend's spoken name.
  Win32AccessibleFacts KeyFacts() const;

 private:
  void CompletedClick() override;

  const TCaptionControl& key_;
  ControlRef control_;
  TForm& form_;
  std::string initialCaption_;
};

// A push button: the native button, so it looks like every other button of the desktop and
// reads "&&" as one "&"; its window text is its caption. A screen reader calls it by its full
// name, or by the legend it shows once Shift or Caps Lock has changed it.
class Win32PushButtonPeer final : public Win32KeyPeer {
 public:
  Win32PushButtonPeer(TButton& button, const Win32FormAppearance& appearance, TForm& form)
      : Win32KeyPeer(button, &button, appearance, form), button_(button) {}

  void Create(HWND parent) override { CreateKey(parent, BS_PUSHBUTTON); }
  void Changed(const TControl& control) override;
  LRESULT CustomDraw(const NMCUSTOMDRAW& draw) override;
  Win32AccessibleFacts AccessibleFacts() const override { return KeyFacts(); }

 private:
  void ApplyFont() override;
  HCURSOR Cursor() const override;

  TButton& button_;
};

// A speed button: a native button drawn by us, pressed while Down, with its picture or caption.
// A held toggle is pressed and checked to a screen reader.
class Win32SpeedButtonPeer final : public Win32KeyPeer {
 public:
  Win32SpeedButtonPeer(TSpeedButton& button, const Win32FormAppearance& appearance, TForm& form)
      : Win32KeyPeer(button, &button, appearance, form), button_(button) {}

  void Create(HWND parent) override { CreateKey(parent, BS_OWNERDRAW); }
  void Changed(const TControl& control) override;
  void Draw(const DRAWITEMSTRUCT& item) override;
  Win32AccessibleFacts AccessibleFacts() const override;

 private:
  HCURSOR Cursor() const override { return nullptr; }
  void PointerOver(bool over) override;

  TSpeedButton& button_;
  bool wasDown_ = false;
  bool pointerOver_ = false;
};
