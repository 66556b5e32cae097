#pragma once

#include "platform/win32/control_peer.h"
#include "ui/widgets.h"

// An indicator lamp: a circle as wide as the control, centred in it.
class LampPeer final : public Win32ControlPeer {
 public:
  LampPeer(TShape& shape, const FormAppearance& appearance)
      : Win32ControlPeer(shape, appearance), shape_(shape) {}

  void Create(HWND parent) override;
  void Changed(const TControl&) override { Repaint(); }
  void Draw(const DRAWITEMSTRUCT& item) override;

 private:
  const TShape& shape_;
};

// Static text in the form's font and colours (the form answers WM_CTLCOLORSTATIC).
class LabelPeer final : public Win32ControlPeer {
 public:
  LabelPeer(TLabel& label, const FormAppearance& appearance)
      : Win32ControlPeer(label, appearance), label_(label) {}

  void Create(HWND parent) override;
  void Changed(const TControl&) override;

 private:
  void ApplyFont() override;

  const TLabel& label_;
};

// A picture at its own size on the form's ground.
class ImagePeer final : public Win32ControlPeer {
 public:
  ImagePeer(TImage& image, const FormAppearance& appearance)
      : Win32ControlPeer(image, appearance), image_(image) {}

  void Create(HWND parent) override;
  void Changed(const TControl&) override { Repaint(); }
  void Draw(const DRAWITEMSTRUCT& item) override;

 private:
  const TImage& image_;
};
