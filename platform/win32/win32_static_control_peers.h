#pragma once

#include "platform/win32/win32_control_peer.h"
#include "toolkit/widgets.h"

// An indicator lamp: a circle as wide as the control, centred in it. To a screen reader it is
// an indicator whose value is "on" while lit (any colour but the white it starts with) and
// "off" otherwise.
class Win32LampPeer final : public Win32ControlPeer {
 public:
  Win32LampPeer(TShape& shape, const Win32FormAppearance& appearance)
      : Win32ControlPeer(shape, appearance), shape_(shape) {}

  void Create(HWND parent) override;
  void Changed(const TControl&) override;
  void Draw(const DRAWITEMSTRUCT& item) override;
  Win32AccessibleFacts AccessibleFacts() const override;

 private:
  bool Lit() const { return shape_.BrushColor() != clWhite; }

  const TShape& shape_;
  bool wasLit_ = false;
};

// Static text in the form's font and colours (the form answers WM_CTLCOLORSTATIC), as large as
// its text in the font at the form's dpi: a scaled 96-dpi width would clip it where the font
// does not grow in step.
class Win32LabelPeer final : public Win32ControlPeer {
 public:
  Win32LabelPeer(TLabel& label, const Win32FormAppearance& appearance)
      : Win32ControlPeer(label, appearance), label_(label) {}

  void Create(HWND parent) override;
  void Changed(const TControl&) override;

 private:
  void ApplyFont() override;
  RECT Fitted(RECT scaled) const override;

  const TLabel& label_;
};

// A picture at its own size on the form's ground.
class Win32ImagePeer final : public Win32ControlPeer {
 public:
  Win32ImagePeer(TImage& image, const Win32FormAppearance& appearance)
      : Win32ControlPeer(image, appearance), image_(image) {}

  void Create(HWND parent) override;
  void Changed(const TControl&) override { Repaint(); }
  void Draw(const DRAWITEMSTRUCT& item) override;

 private:
  const TImage& image_;
};
