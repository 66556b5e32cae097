#pragma once

#include "platform/win32/click_tracking.h"
#include "platform/win32/control_peer.h"
#include "ui/widgets.h"

// A push button: the native button, so it looks like every other button of the desktop and
// reads "&&" as one "&"; its window text is its caption.
class PushButtonPeer final : public Win32ControlPeer, private ClickTarget {
 public:
  PushButtonPeer(TButton& button, const FormAppearance& appearance)
      : Win32ControlPeer(button, appearance), button_(button) {}

  void Create(HWND parent) override;
  void Changed(const TControl& control) override;
  LRESULT CustomDraw(const NMCUSTOMDRAW& draw) override;

 private:
  void ApplyFont() override;
  void CompletedClick() override;
  HCURSOR Cursor() const override;

  TButton& button_;
};

// A speed button: a native button drawn by us, pressed while Down, with its picture or caption.
class SpeedButtonPeer final : public Win32ControlPeer, private ClickTarget {
 public:
  SpeedButtonPeer(TSpeedButton& button, const FormAppearance& appearance)
      : Win32ControlPeer(button, appearance), button_(button) {}

  void Create(HWND parent) override;
  void Changed(const TControl& control) override;
  void Draw(const DRAWITEMSTRUCT& item) override;

 private:
  void CompletedClick() override;
  HCURSOR Cursor() const override { return nullptr; }

  TSpeedButton& button_;
};
