#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "toolkit/colors.h"
#include "toolkit/picture.h"

class TControl;

// The platform's half of a control: it paints from the model and turns a completed click into
// Click(). The model calls Changed() after every property write, and never anything else.
class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  virtual void Changed(const TControl& control) = 0;
};

enum class ControlKind { Button, SpeedButton, Shape, Label, Image };
enum class TCursor { crDefault, crHandPoint };
// The two font style sets that occur: the empty set and the set holding fsBold.
enum class FontStyleSet { Plain, Bold };

using TNotifyEvent = std::function<void()>;

// What every control has: a name, a place and size in client pixels at 96 dpi, and a peer.
class TControl {
 public:
  TControl(ControlKind kind, std::string_view name) : kind_(kind), name_(name) {}
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;
  virtual ~TControl() = default;

  ControlKind Kind() const { return kind_; }
  std::string_view Name() const { return name_; }
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  // What a screen reader calls the control where its caption says nothing; empty if nothing.
  std::string_view AccessibleName;

  void SetPeer(ControlPeer* peer) { peer_ = peer; }
  ControlPeer* Peer() const { return peer_; }

 protected:
  void Changed() const {
    if (peer_ != nullptr) peer_->Changed(*this);
  }

 private:
  ControlKind kind_;
  std::string_view name_;
  ControlPeer* peer_ = nullptr;
};

// A control with a caption in the window's font whose style can be set.
class TCaptionControl : public TControl {
 public:
  using TControl::TControl;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string_view caption) {
    caption_ = caption;
    Changed();
  }
  FontStyleSet FontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyleSet style) {
    fontStyle_ = style;
    Changed();
  }

 private:
  std::string caption_;
  FontStyleSet fontStyle_ = FontStyleSet::Plain;
};

// A push button: OnClick once per completed click. In its caption "&" marks an accelerator and
// "&&" shows one "&".
class TButton : public TCaptionControl {
 public:
  explicit TButton(std::string_view name) : TCaptionControl(ControlKind::Button, name) {}

  TCursor Cursor = TCursor::crDefault;
  int TabOrder = 0;
  bool ParentFont = true;
  TNotifyEvent OnClick;

  void Click() const {
    if (OnClick) OnClick();
  }
};

// A button drawn on the form. With a GroupIndex of its own and AllowAllUp it is a two-state
// toggle whose click flips Down before OnClick runs, so the handler reads the new state.
class TSpeedButton : public TCaptionControl {
 public:
  explicit TSpeedButton(std::string_view name) : TCaptionControl(ControlKind::SpeedButton, name) {}

  int GroupIndex = 0;
  bool AllowAllUp = false;
  const Picture* Glyph = nullptr;
  TNotifyEvent OnClick;

  bool Down() const { return down_; }
  void Click() {
    if (GroupIndex > 0 && AllowAllUp) {
      down_ = !down_;
      Changed();
    }
    if (OnClick) OnClick();
  }

 private:
  bool down_ = false;
};

// An indicator lamp: a circle as wide as the control, centred, outlined in PenColor and filled
// with BrushColor.
class TShape : public TControl {
 public:
  explicit TShape(std::string_view name) : TControl(ControlKind::Shape, name) {}

  TColor PenColor = clMaroon;
  TColor BrushColor() const { return brushColor_; }
  void SetBrushColor(TColor color) {
    brushColor_ = color;
    Changed();
  }

 private:
  TColor brushColor_ = clWhite;
};

// Static text in the window's font and colour on the window's ground.
class TLabel : public TCaptionControl {
 public:
  explicit TLabel(std::string_view name) : TCaptionControl(ControlKind::Label, name) {}
};

// A picture at its own size, its ground colour transparent.
class TImage : public TControl {
 public:
  explicit TImage(std::string_view name) : TControl(ControlKind::Image, name) {}

  const Picture* Image = nullptr;
};
