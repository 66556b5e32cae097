#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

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

enum class TCursor { crDefault, crHandPoint };
// The two font style sets that occur: the empty set and the set holding fsBold.
enum class FontStyleSet { Plain, Bold };

using TNotifyEvent = std::function<void()>;

// What every control has: a name, a place and size in client pixels at 96 dpi, and a peer.
class TControl {
 public:
  explicit TControl(std::string_view name) : name_(name) {}
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;
  virtual ~TControl() = default;

  std::string_view Name() const { return name_; }
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  // What a screen reader calls the control: a key by its full name, whatever its legend says.
  // Empty where the caption says it all (a label) or nothing is to be said.
  std::string_view AccessibleName;

  void SetPeer(ControlPeer* peer) { peer_ = peer; }
  ControlPeer* Peer() const { return peer_; }

 protected:
  void Changed() const {
    if (peer_ != nullptr) peer_->Changed(*this);
  }

 private:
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
  explicit TButton(std::string_view name);
  ~TButton() override;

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
  explicit TSpeedButton(std::string_view name);
  ~TSpeedButton() override;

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
  explicit TShape(std::string_view name);
  ~TShape() override;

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
  explicit TLabel(std::string_view name);
  ~TLabel() override;
};

// A picture at its own size, its ground colour transparent.
class TImage : public TControl {
 public:
  explicit TImage(std::string_view name);
  ~TImage() override;

  const Picture* Image = nullptr;
};

// A control of a form by its type. Whatever depends on the type (which peer, how it is painted,
// whether a click means anything) is decided by std::visit on this, in one place each.
using ControlRef = std::variant<TButton*, TSpeedButton*, TShape*, TLabel*, TImage*>;

inline TControl& ControlOf(const ControlRef& control) {
  return *std::visit([](auto* typed) -> TControl* { return typed; }, control);
}

// The controls a completed click raises OnClick on: the push and the speed buttons.
inline bool IsClickable(const ControlRef& control) {
  return std::visit(
      [](auto* typed) {
        return requires {
          typed->Click();
        };
      },
      control);
}
inline void ClickControl(const ControlRef& control) {
  std::visit(
      [](auto* typed) {
        if constexpr (requires { typed->Click(); }) typed->Click();
      },
      control);
}

// The control's caption part, or null for a control without a caption.
inline TCaptionControl* CaptionControlOf(const ControlRef& control) {
  return std::visit(
      [](auto* typed) -> TCaptionControl* {
        if constexpr (std::is_base_of_v<TCaptionControl, std::remove_pointer_t<decltype(typed)>>) {
          return typed;
        } else {
          return nullptr;
        }
      },
      control);
}
