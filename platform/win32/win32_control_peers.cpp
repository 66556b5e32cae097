// Control peers: the keys as native buttons that track their clicks without taking the focus,
// the lamps, labels and images as statics, and the factory that makes the peer of each kind.

#include "platform/win32/win32_control_peers.h"

#include <oleacc.h>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

#include "legends/spoken_legends.h"
#include "toolkit/application.h"
#include "toolkit/platform_events.h"

// What a tracked button reports: a completed click, and the cursor it wants over it.
class Win32ClickTarget {
 public:
  virtual ~Win32ClickTarget() = default;
  virtual void CompletedClick() = 0;
  // nullptr keeps the window class's cursor.
  virtual HCURSOR Cursor() const = 0;
  // The pointer came onto the button or left it; a native button shows that itself.
  virtual void PointerOver(bool) {}
};

// Takes over the mouse handling of a native button (a child already subclassed): pressed while
// the left button is held over it, a completed click when released over it, nothing when
// released elsewhere. Unlike the button's own handling it never calls SetFocus, which would
// activate the keyboard window and take the focus from the application being typed into.
void TrackClicksWithoutFocus(HWND button, Win32ClickTarget& target);

// What both kinds of key share: a native button child that tracks its own clicks without taking
// the focus, a window text a screen reader can read, and a click raised in one repaint batch.
class Win32KeyPeer : public Win32ControlPeer, private Win32ClickTarget {
 protected:
  Win32KeyPeer(TCaptionControl& key, ControlRef control, const Win32FormAppearance& appearance,
               TForm& form)
      : Win32ControlPeer(key, appearance), key_(key), control_(control), form_(form) {}

  // Creates the child with its window text, remembering the legend it starts with.
  void CreateKey(HWND parent, DWORD style);
  // Takes a new caption into the window text, telling screen readers when the name they read
  // changed.
  void TakeCaption();
  // Its full name while it shows the legend it started with, else that legend's spoken name.
  Win32AccessibleFacts KeyFacts() const;
  // Whether what the key shows comes from its control rather than its window text.
  virtual bool DrawsCaptionItself() const = 0;

 private:
  void CompletedClick() override;

  const TCaptionControl& key_;
  ControlRef control_;
  TForm& form_;
  std::string initialCaption_;
  // The name screen readers were last told of.
  std::string toldName_;

 public:
  HFONT DrawnFont() const override { return Appearance().fonts.For(key_.FontStyle()); }
};

// A push button: the native button, so it looks like every other button of the desktop and
// reads "&&" as one "&"; its window text is its caption. A screen reader calls it by its full
// name, or by the legend it shows once Shift or Caps Lock has changed it.
class Win32PushButtonPeer final : public Win32KeyPeer {
 public:
  Win32PushButtonPeer(TButton& button, const Win32FormAppearance& appearance, TForm& form)
      : Win32KeyPeer(button, &button, appearance, form), button_(button) {}

  void Create(HWND parent) override;
  void Changed(const TControl& control) override;
  LRESULT CustomDraw(const NMCUSTOMDRAW& draw) override;
  bool PrintClient(HDC dc) override;
  Win32AccessibleFacts AccessibleFacts() const override { return KeyFacts(); }

 private:
  // Drawn by PrintClient while the visual style is on, by the native button from its window
  // text otherwise.
  bool DrawsCaptionItself() const override { return Appearance().buttonTheme.Active(); }
  void ApplyFont(bool redraw) override;
  HCURSOR Cursor() const override;

  TButton& button_;
  HFONT appliedFont_ = nullptr;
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
  bool DrawsCaptionItself() const override { return true; }
  HCURSOR Cursor() const override { return nullptr; }
  void PointerOver(bool over) override;

  TSpeedButton& button_;
  bool wasDown_ = false;
  bool pointerOver_ = false;
};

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
  HFONT DrawnFont() const override { return Appearance().fonts.For(label_.FontStyle()); }

 private:
  void ApplyFont(bool redraw) override;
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

namespace {

// One procedure stands in for the own procedure of every child: it answers screen readers for
// each control and tracks the clicks of the keys. Each child taken over is kept with the
// procedure it had, its peer (null once the peer is gone), its click target (keys only) and
// whether the pointer is over it (until Windows reports that it left). Kept here rather than in
// window properties or the window's user data (SetWindowSubclass keeps its data in a property
// and reads it for every message): under Wine every property read and every write of a
// window's data is a round trip to the server, and a Shift click sends hundreds of messages.
struct SubclassedChild {
  WNDPROC original;
  Win32ControlPeer* peer;
  Win32ClickTarget* clicks;
  bool pointerOver;
};

std::unordered_map<HWND, SubclassedChild>& SubclassedChildren() {
  static std::unordered_map<HWND, SubclassedChild> children;
  return children;
}

bool PointerInside(HWND button, LPARAM position) {
  RECT client;
  GetClientRect(button, &client);
  const POINT point = {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  return PtInRect(&client, point) != FALSE;
}

void ShowPressed(HWND button, bool pressed) {
  SendMessageA(button, BM_SETSTATE, pressed ? TRUE : FALSE, 0);
}

// The answer to a mouse message of a tracked button, or none where the button's own procedure
// goes on with it.
std::optional<LRESULT> TrackClick(HWND button, SubclassedChild& tracked, UINT message,
                                  LPARAM lParam) {
  Win32ClickTarget& target = *tracked.clicks;
  // Asked only for the messages that need it: under Wine GetCapture is a round trip to the server.
  const auto tracking = [button] { return GetCapture() == button; };
  switch (message) {
    // A quick second click arrives as a double click; it is a click like any other.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetCapture(button);
      ShowPressed(button, true);
      return 0;
    case WM_MOUSEMOVE:
      if (tracking()) ShowPressed(button, PointerInside(button, lParam));
      if (!tracked.pointerOver) {
        tracked.pointerOver = true;
        TRACKMOUSEEVENT leave = {sizeof leave, TME_LEAVE, button, 0};
        TrackMouseEvent(&leave);
        target.PointerOver(true);
      }
      break;
    case WM_MOUSELEAVE:
      tracked.pointerOver = false;
      target.PointerOver(false);
      break;
    case WM_LBUTTONUP:
      if (tracking()) {
        const bool inside = PointerInside(button, lParam);
        ReleaseCapture();
        if (inside) target.CompletedClick();
      }
      return 0;
    case WM_CAPTURECHANGED:
      ShowPressed(button, false);
      break;
    case WM_SETCURSOR:
      if (HCURSOR cursor = target.Cursor(); cursor != nullptr && LOWORD(lParam) == HTCLIENT) {
        SetCursor(cursor);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return std::nullopt;
}

LRESULT CALLBACK ChildProcedure(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto found = SubclassedChildren().find(child);
  if (found == SubclassedChildren().end()) return DefWindowProcA(child, message, wParam, lParam);
  const WNDPROC original = found->second.original;
  if (found->second.clicks != nullptr) {
    if (const auto answer = TrackClick(child, found->second, message, lParam)) return *answer;
  }
  if (message == WM_GETOBJECT) {
    if (const auto answer = AnswerAccessibleObject(child, wParam, lParam)) return *answer;
  }
  // The owner-drawn controls keep no font of their own, and a native button under Wine answers
  // none to another process: the peer knows which one the text is drawn with.
  if (message == WM_GETFONT) {
    if (const Win32ControlPeer* peer = PeerOfWindow(child)) {
      if (HFONT font = peer->DrawnFont()) return reinterpret_cast<LRESULT>(font);
    }
  }
  // The repaint batch has every control it holds print itself; a themed push button is drawn
  // by its peer, as its own paint would draw it, without that paint looking its theme up in a
  // window property (under Wine a round trip to the server for each button).
  if (message == WM_PRINTCLIENT) {
    if (Win32ControlPeer* peer = PeerOfWindow(child)) {
      if (peer->PrintClient(reinterpret_cast<HDC>(wParam))) return 0;
    }
  }
  // A button draws its new caption as soon as it has it; inside a repaint batch the batch shows
  // it with the others, so only the text is kept.
  if (message == WM_SETTEXT && Win32RepaintBatch::Holds(child)) {
    return DefWindowProcA(child, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    SubclassedChildren().erase(found);
  }
  return CallWindowProcA(original, child, message, wParam, lParam);
}

// Takes the child's messages over, before the control's own procedure sees them.
void SubclassChild(HWND child, Win32ControlPeer* peer) {
  const auto original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ChildProcedure)));
  SubclassedChildren()[child] = {original, peer, nullptr, false};
}

}  // namespace

void TrackClicksWithoutFocus(HWND button, Win32ClickTarget& target) {
  SubclassedChildren()[button].clicks = &target;
}

Win32ControlPeer::~Win32ControlPeer() {
  control_.SetPeer(nullptr);
  if (window_ != nullptr) {
    // A screen reader that asks from now on finds the control gone.
    if (const auto found = SubclassedChildren().find(window_);
        found != SubclassedChildren().end()) {
      found->second.peer = nullptr;
    }
    DestroyWindow(window_);
  }
}

void Win32ControlPeer::CreateChild(HWND parent, const char* className, DWORD style,
                                   const std::string& text) {
  const RECT place = Fitted(
      ScaleRect(control_.Left, control_.Top, control_.Width, control_.Height, appearance_.dpi));
  window_ = CreateWindowExA(
      0, className, text.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, place.left,
      place.top, place.right - place.left, place.bottom - place.top, parent, nullptr,
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)), nullptr);
  SubclassChild(window_, this);
  ApplyFont(false);
  control_.SetPeer(this);
}

Win32AccessibleFacts Win32ControlPeer::AccessibleFacts() const {
  Win32AccessibleFacts facts;
  facts.name = std::string(control_.AccessibleName);
  return facts;
}

void Win32ControlPeer::Place() {
  const RECT place = Fitted(
      ScaleRect(control_.Left, control_.Top, control_.Width, control_.Height, appearance_.dpi));
  SetWindowPos(window_, nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ApplyFont(true);
  Repaint();
}

std::unique_ptr<Win32ControlPeer> CreateControlPeer(const ControlRef& control, HWND parent,
                                                    const Win32FormAppearance& appearance,
                                                    TForm& form) {
  struct Creation {
    const Win32FormAppearance& appearance;
    TForm& form;
    std::unique_ptr<Win32ControlPeer> operator()(TButton* button) const {
      return std::make_unique<Win32PushButtonPeer>(*button, appearance, form);
    }
    std::unique_ptr<Win32ControlPeer> operator()(TSpeedButton* button) const {
      return std::make_unique<Win32SpeedButtonPeer>(*button, appearance, form);
    }
    std::unique_ptr<Win32ControlPeer> operator()(TShape* lamp) const {
      return std::make_unique<Win32LampPeer>(*lamp, appearance);
    }
    std::unique_ptr<Win32ControlPeer> operator()(TLabel* label) const {
      return std::make_unique<Win32LabelPeer>(*label, appearance);
    }
    std::unique_ptr<Win32ControlPeer> operator()(TImage* image) const {
      return std::make_unique<Win32ImagePeer>(*image, appearance);
    }
  };
  std::unique_ptr<Win32ControlPeer> peer = std::visit(Creation{appearance, form}, control);
  peer->Create(parent);
  return peer;
}

Win32ControlPeer* PeerOfWindow(HWND child) {
  const auto found = SubclassedChildren().find(child);
  return found != SubclassedChildren().end() ? found->second.peer : nullptr;
}

namespace {

// Under Wine each notice is a round trip to the server while any WinEvent hook exists, so a
// Shift click's notices go after its paint rather than before it.
void TellScreenReaders(HWND control, DWORD event) {
  Win32RepaintBatch::AfterPaint([control, event] {
    if (IsWindow(control)) NotifyAccessibleChange(control, event);
  });
}

// A key without a caption still needs a window text for screen readers; its button draws its
// face but is stopped before it draws that text.
std::string WindowTextOf(const TCaptionControl& control) {
  if (!control.Caption().empty()) return control.Caption();
  return std::string(control.AccessibleName);
}

bool ShowsNoText(const TCaptionControl& control) {
  return control.Caption().empty() && !control.AccessibleName.empty();
}

bool TextDiffers(HWND window, const std::string& text) {
  char current[256] = {};
  GetWindowTextA(window, current, sizeof current);
  return text != current;
}

void SetTextIfChanged(HWND window, const std::string& text) {
  if (TextDiffers(window, text)) SetWindowTextA(window, text.c_str());
}

// The window text a screen reader or another program reads, written past the control's own
// handling, which would draw it.
void KeepTextIfChanged(HWND window, const std::string& text) {
  if (TextDiffers(window, text)) {
    DefWindowProcA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

// The key's full name while it shows the legend it started with; the spoken name of the legend
// it shows once a legend update has changed it.
std::string SpokenName(const TCaptionControl& control, const std::string& initialCaption) {
  if (control.Caption() == initialCaption) return std::string(control.AccessibleName);
  const auto spoken = SpokenLegend(control.Caption());
  return std::string(spoken ? *spoken : std::string_view(control.Caption()));
}

// The name a screen reader reads: the spoken name, or the window text where there is none.
std::string ReadName(const TCaptionControl& control, const std::string& initialCaption) {
  std::string name = SpokenName(control, initialCaption);
  return name.empty() ? WindowTextOf(control) : name;
}

}  // namespace

void Win32KeyPeer::CreateKey(HWND parent, DWORD style) {
  initialCaption_ = key_.Caption();
  toldName_ = ReadName(key_, initialCaption_);
  CreateChild(parent, "BUTTON", style, WindowTextOf(key_));
  TrackClicksWithoutFocus(Window(), *this);
}

void Win32KeyPeer::TakeCaption() {
  Win32RepaintBatch::Hold(Window());
  std::string text = WindowTextOf(key_);
  if (Win32RepaintBatch::Holds(Window()) && DrawsCaptionItself()) {
    // The batch draws the caption from the key, so the window text follows once it is on the
    // screen, kept without the button's own repaint of it (the batch has drawn it).
    Win32RepaintBatch::AfterPaint([window = Window(), text = std::move(text)] {
      if (IsWindow(window)) KeepTextIfChanged(window, text);
    });
  } else {
    SetTextIfChanged(Window(), text);
  }
  // A letter key reads "E" with either legend: no change to tell.
  std::string name = ReadName(key_, initialCaption_);
  if (name == toldName_) return;
  toldName_ = std::move(name);
  TellScreenReaders(Window(), EVENT_OBJECT_NAMECHANGE);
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

void Win32PushButtonPeer::Create(HWND parent) {
  CreateKey(parent, BS_PUSHBUTTON);
  // The button with no handler only holds the backslash's legend, below the client area: not a
  // key, so no screen reader or Tab may reach it.
  if (!button_.OnClick) {
    ShowWindow(Window(), SW_HIDE);
    EnableWindow(Window(), FALSE);
  }
}

void Win32PushButtonPeer::Changed(const TControl&) {
  TakeCaption();
  ApplyFont(true);
}

LRESULT Win32PushButtonPeer::CustomDraw(const NMCUSTOMDRAW& draw) {
  // The face is drawn before this stage, the text after it.
  if (draw.dwDrawStage == CDDS_PREPAINT && ShowsNoText(button_)) return CDRF_SKIPDEFAULT;
  return CDRF_DODEFAULT;
}

bool Win32PushButtonPeer::PrintClient(HDC dc) {
  if (!Appearance().buttonTheme.Active()) return false;
  RECT face;
  GetClientRect(Window(), &face);
  // Around the style's rounded corners the button shows its parent's ground.
  FillRect(dc, &face, Appearance().groundBrush);
  const std::string text = WindowTextOf(button_);
  std::wstring wide(text.size() + 1, L'\0');
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                         wide.data(), static_cast<int>(wide.size()));
  wide.resize(static_cast<std::size_t>(std::max(length, 0)));
  HGDIOBJ previous = SelectObject(dc, Appearance().fonts.For(button_.FontStyle()));
  Appearance().buttonTheme.DrawNativePushButton(dc, face, SendMessageA(Window(), BM_GETSTATE, 0, 0),
                                                IsWindowEnabled(Window()) != FALSE,
                                                ShowsNoText(button_) ? nullptr : wide.c_str());
  SelectObject(dc, previous);
  return true;
}

// A caption write leaves the font as it was; setting it again would repaint the button again.
void Win32PushButtonPeer::ApplyFont(bool redraw) {
  HFONT font = Appearance().fonts.For(button_.FontStyle());
  if (font == appliedFont_) return;
  appliedFont_ = font;
  SendMessageA(Window(), WM_SETFONT, reinterpret_cast<WPARAM>(font),
               redraw && !Win32RepaintBatch::Holds(Window()));
}

HCURSOR Win32PushButtonPeer::Cursor() const {
  if (button_.Cursor != TCursor::crHandPoint) return nullptr;
  return LoadCursor(nullptr, IDC_HAND);
}

void Win32SpeedButtonPeer::Changed(const TControl&) {
  TakeCaption();
  if (button_.Down() != wasDown_) {
    wasDown_ = button_.Down();
    TellScreenReaders(Window(), EVENT_OBJECT_STATECHANGE);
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

void Win32LampPeer::Create(HWND parent) {
  CreateChild(parent, "STATIC", SS_OWNERDRAW, "");
}

void Win32LampPeer::Changed(const TControl&) {
  if (Lit() != wasLit_) {
    wasLit_ = Lit();
    TellScreenReaders(Window(), EVENT_OBJECT_STATECHANGE);
    TellScreenReaders(Window(), EVENT_OBJECT_VALUECHANGE);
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
  ApplyFont(true);
}

void Win32LabelPeer::ApplyFont(bool redraw) {
  SendMessageA(Window(), WM_SETFONT,
               reinterpret_cast<WPARAM>(Appearance().fonts.For(label_.FontStyle())), redraw);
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

Win32AccessibleSource* AccessibleSourceOf(HWND control) {
  return PeerOfWindow(control);
}
