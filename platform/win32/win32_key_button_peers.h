#pragma once

#include <string>

#include "platform/win32/win32_click_tracking.h"
#include "platform/win32/win32_control_peer.h"
#include "toolkit/widgets.h"

// A push button: the native button, so it looks like every other button of the desktop and
// reads "&&" as one "&"; its window text is its caption. A screen reader calls it by its full
// name, or by the legend it shows once Shift or Caps Lock has changed it.
class Win32PushButtonPeer final : public Win32ControlPeer, private Win32ClickTarget {
 public:
  Win32PushButtonPeer(TButton& button, const Win32FormAppearance& appearance,
                      TApplication& application)
      : Win32ControlPeer(button, appearance), button_(button), application_(application) {}

  void Create(HWND parent) override;
  void Changed(const TControl& control) override;
  LRESULT CustomDraw(const NMCUSTOMDRAW& draw) override;
  Win32AccessibleFacts AccessibleFacts() const override;

 private:
  void ApplyFont() override;
  void CompletedClick() override;
  HCURSOR Cursor() const override;

  TButton& button_;
  TApplication& application_;
  std::string initialCaption_;
};

// A speed button: a native button drawn by us, pressed while Down, with its picture or caption.
// A held toggle is pressed and checked to a screen reader.
class Win32SpeedButtonPeer final : public Win32ControlPeer, private Win32ClickTarget {
 public:
  Win32SpeedButtonPeer(TSpeedButton& button, const Win32FormAppearance& appearance,
                       TApplication& application)
      : Win32ControlPeer(button, appearance), button_(button), application_(application) {}

  void Create(HWND parent) override;
  void Changed(const TControl& control) override;
  void Draw(const DRAWITEMSTRUCT& item) override;
  Win32AccessibleFacts AccessibleFacts() const override;

 private:
  void CompletedClick() override;
  HCURSOR Cursor() const override { return nullptr; }
  void PointerOver(bool over) override;

  TSpeedButton& button_;
  TApplication& application_;
  std::string initialCaption_;
  bool wasDown_ = false;
  bool pointerOver_ = false;
};
