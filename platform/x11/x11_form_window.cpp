// The keyboard window: see x11_form_window.h.
#include "platform/x11/x11_form_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_window_manager.h"
#include "toolkit/application.h"
#include "toolkit/platform_events.h"

class X11Fonts;

// What a control is drawn with besides its own properties.
struct ControlLook {
  PixelRect bounds;  // the control's place on the desktop's scale
  bool held;         // the mouse button is held on it, over it
  int line;          // one layout pixel of line on the desktop's scale
  double scale;      // desktop pixels per layout pixel
  Rgb ground;        // the window colour
  Rgb text;          // the window's font colour
};

namespace {

namespace shade = button_shades;

XftFont* FontOf(const X11Fonts& fonts, const TCaptionControl& control) {
  return control.FontStyle() == FontStyleSet::Bold ? fonts.Bold() : fonts.Plain();
}

void DrawPushButton(X11Painter& painter, const X11Fonts& fonts, const TButton& button,
                    const ControlLook& look) {
  PaintButton(painter, FontOf(fonts, button),
              PushButtonDrawing(button, look.bounds, look.line, look.held), nullptr, look.text);
}

void DrawSpeedButton(X11Painter& painter, const X11Fonts& fonts, const TSpeedButton& button,
                     const ControlLook& look) {
  PaintButton(painter, FontOf(fonts, button),
              SpeedButtonDrawing(button, look.bounds, look.line, look.scale, look.held),
              button.Glyph, look.text);
}

void DrawLamp(X11Painter& painter, const TShape& lamp, const ControlLook& look) {
  painter.Circle(look.bounds, RgbOf(lamp.PenColor), RgbOf(lamp.BrushColor()), look.line);
}

void DrawLabel(X11Painter& painter, const X11Fonts& fonts, const TLabel& label,
               const ControlLook& look) {
  XftFont* font = FontOf(fonts, label);
  const std::string text = ShownCaption(label.Caption());
  PaintLabel(painter, font, text, fonts.TextWidth(font, text), look.bounds, look.ground, look.text);
}

// Paints one control from the model, in the look of the Windows controls it stands for.
void DrawControl(X11Painter& painter, const X11Fonts& fonts, const ControlRef& control,
                 const ControlLook& look) {
  struct Drawing {
    X11Painter& painter;
    const X11Fonts& fonts;
    const ControlLook& look;
    void operator()(const TButton* button) const { DrawPushButton(painter, fonts, *button, look); }
    void operator()(const TSpeedButton* button) const {
      DrawSpeedButton(painter, fonts, *button, look);
    }
    void operator()(const TShape* lamp) const { DrawLamp(painter, *lamp, look); }
    void operator()(const TLabel* label) const { DrawLabel(painter, fonts, *label, look); }
    void operator()(const TImage* image) const {
      if (image->Image != nullptr) painter.DrawPicture(*image->Image, look.bounds.x, look.bounds.y);
    }
  };
  std::visit(Drawing{painter, fonts, look}, control);
}

}  // namespace

namespace {

// _MOTIF_WM_HINTS: move, minimize and close, and a frame with a title, a window menu and a
// minimize button; no resizing and no maximizing.
constexpr long kMotifFunctionsAndDecorations = 1 | 2;
constexpr long kMotifMove = 4;
constexpr long kMotifMinimize = 8;
constexpr long kMotifClose = 32;
constexpr long kMotifBorder = 2;
constexpr long kMotifTitle = 8;
constexpr long kMotifMenu = 16;
constexpr long kMotifMinimizeButton = 32;

const char kResourceName[] = "onscreen-keyboard";
const char kResourceClass[] = "Onscreen-keyboard";

}  // namespace

X11FormWindow::X11FormWindow(X11Connection& connection, TForm& form, Window applicationWindow)
    : connection_(connection),
      form_(form),
      applicationWindow_(applicationWindow),
      width_(connection.Scaled(form.ClientWidth)),
      height_(connection.Scaled(form.ClientHeight)),
      dirty_(form.Controls().size()) {
  Display* display = connection_.display();
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask |
                          StructureNotifyMask | kWatcherEventMask;
  window_ = XCreateWindow(display, connection_.root(), connection_.Scaled(form.Left),
                          connection_.Scaled(form.Top), static_cast<unsigned>(width_),
                          static_cast<unsigned>(height_), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
  for (std::size_t index = 0; index < form_.Controls().size(); ++index) {
    peers_.push_back(std::make_unique<X11ControlPeer>([this, index] { dirty_.Mark(index); }));
    ControlOf(form_.Controls()[index]).SetPeer(peers_.back().get());
  }
}

// The form is gone by now: the application object, which owns it, ends before its host.
X11FormWindow::~X11FormWindow() {
  painter_.reset();
  fonts_.reset();
  Display* display = connection_.display();
  if (copyGc_ != nullptr) XFreeGC(display, copyGc_);
  if (buffer_ != None) XFreePixmap(display, buffer_);
  if (!destroyed_) XDestroyWindow(display, window_);
  if (hand_ != None) XFreeCursor(display, hand_);
  if (arrow_ != None) XFreeCursor(display, arrow_);
}

void X11FormWindow::Rescale() {
  width_ = connection_.Scaled(form_.ClientWidth);
  height_ = connection_.Scaled(form_.ClientHeight);
  XMoveResizeWindow(connection_.display(), window_, connection_.Scaled(form_.Left),
                    connection_.Scaled(form_.Top), static_cast<unsigned>(width_),
                    static_cast<unsigned>(height_));
}

void X11FormWindow::WriteWindowManagerHints(bool takesFocus) {
  Display* display = connection_.display();
  const X11Atoms& atoms = connection_.atoms();

  XSizeHints size{};
  size.flags = USPosition | PPosition | PMinSize | PMaxSize | PWinGravity;
  size.x = connection_.Scaled(form_.Left);
  size.y = connection_.Scaled(form_.Top);
  size.min_width = size.max_width = width_;
  size.min_height = size.max_height = height_;
  size.win_gravity = NorthWestGravity;  // Left and Top place the frame's outer corner

  // No input (the form's "no activate" style), and WM_TAKE_FOCUS below: ICCCM's globally active
  // model. Input False alone leaves the focus where it is under most window managers, but
  // metacity, mutter and i3 then give it to the clicked window or its frame; offered
  // WM_TAKE_FOCUS, they leave the choice to the window, which ignores the offer, so the window
  // the user types into keeps the focus. jwm alone, offered it, makes the clicked keyboard its
  // active window, the one its Alt+F4 closes: there the input hint alone is the model that
  // leaves everything to the application.
  XWMHints wm{};
  wm.flags = InputHint | StateHint | WindowGroupHint;
  wm.input = takesFocus ? True : False;
  wm.initial_state = NormalState;
  wm.window_group = applicationWindow_;

  XClassHint resource{const_cast<char*>(kResourceName), const_cast<char*>(kResourceClass)};
  // The caption as UTF8_STRING, as Xutf8TextListToTextProperty would make it, without loading
  // Xlib's locale tables to do so.
  XTextProperty name{};
  name.value = reinterpret_cast<unsigned char*>(const_cast<char*>(form_.Caption.c_str()));
  name.encoding = atoms.utf8String;
  name.format = 8;
  name.nitems = form_.Caption.size();
  XSetWMProperties(display, window_, &name, &name, nullptr, 0, &size, &wm, &resource);
  WriteTextProperty(display, window_, atoms.netWmName, atoms.utf8String, form_.Caption);

  Atom protocols[] = {atoms.wmDeleteWindow, atoms.wmTakeFocus};
  const bool takeFocus = WindowManagerName(display) != "JWM";
  XSetWMProtocols(display, window_, protocols, takeFocus ? 2 : 1);
  // On every workspace: the user types on each of them. 0xFFFFFFFF is "all desktops".
  std::vector<long> states{static_cast<long>(atoms.netWmStateSticky)};
  if (form_.StayOnTop) states.push_back(static_cast<long>(atoms.netWmStateAbove));
  WriteLongProperty(display, window_, atoms.netWmState, XA_ATOM, states);
  WriteLongProperty(display, window_, atoms.netWmDesktop, XA_CARDINAL, {0xFFFFFFFFL});
  WriteLongProperty(display, window_, atoms.motifWmHints, atoms.motifWmHints,
                    {kMotifFunctionsAndDecorations, kMotifMove | kMotifMinimize | kMotifClose,
                     kMotifBorder | kMotifTitle | kMotifMenu | kMotifMinimizeButton, 0, 0});
  WriteLongProperty(display, window_, atoms.netWmIcon, XA_CARDINAL, NetWmIconData());
  WriteLongProperty(display, window_, atoms.netWmPid, XA_CARDINAL, {static_cast<long>(getpid())});
}

// The pointing hand over the push buttons is the server's doing: an input-only child window
// with that cursor over each, which leaves every event to the keyboard window.
void X11FormWindow::CreateHandCursorAreas() {
  Display* display = connection_.display();
  for (const ControlRef& control : form_.Controls()) {
    const auto* button = std::get_if<TButton*>(&control);
    if (button == nullptr || (*button)->Cursor != TCursor::crHandPoint) continue;
    const PixelRect bounds = Bounds(**button);
    if (bounds.width <= 0 || bounds.height <= 0) continue;
    XSetWindowAttributes attributes{};
    handAreas_.push_back(XCreateWindow(
        display, window_, bounds.x, bounds.y, static_cast<unsigned>(bounds.width),
        static_cast<unsigned>(bounds.height), 0, 0, InputOnly, CopyFromParent, 0, &attributes));
  }
  XMapSubwindows(display, window_);
}

// The cursors come from the cursor theme, files read and pictures sent to the server: that waits
// until the keyboard is on the screen, a few milliseconds, before anyone can point at it.
void X11FormWindow::DefineCursors() {
  Display* display = connection_.display();
  arrow_ = XCreateFontCursor(display, XC_left_ptr);
  hand_ = XCreateFontCursor(display, XC_hand2);
  XDefineCursor(display, window_, arrow_);
  for (Window area : handAreas_) XDefineCursor(display, area, hand_);
  XFlush(display);
}

// What only drawing and pointing need: the hand cursor's areas, the paint buffer and its painter.
// Made on the first show, so a second copy, which ends without showing its window, makes none
// of it.
void X11FormWindow::PrepareToDraw() {
  if (painter_ != nullptr) return;
  Display* display = connection_.display();
  CreateHandCursorAreas();
  // Copies from the buffer never miss: no GraphicsExpose or NoExpose event to wake up for.
  XGCValues values{};
  values.graphics_exposures = False;
  copyGc_ = XCreateGC(display, window_, GCGraphicsExposures, &values);
  painter_ = std::make_unique<X11Painter>(connection_);
  HoldBuffer();
}

// The buffer is the window's size in the screen's pixels, more than the rest of what the server
// holds for the keyboard; held only while used, it costs nothing between paints. A new one
// starts out undefined, so only what a paint draws is copied from it.
void X11FormWindow::HoldBuffer() {
  if (buffer_ != None) return;
  Display* display = connection_.display();
  buffer_ =
      XCreatePixmap(display, window_, static_cast<unsigned>(width_), static_cast<unsigned>(height_),
                    static_cast<unsigned>(DefaultDepth(display, connection_.screen())));
  bufferWhole_ = false;
  painter_->Retarget(buffer_);
}

// The painter's pictures of the buffer would keep it alive in the server: they go first.
void X11FormWindow::ReleaseBuffer() {
  if (buffer_ == None) return;
  painter_->Retarget(None);
  XFreePixmap(connection_.display(), buffer_);
  buffer_ = None;
  bufferWhole_ = false;
}

// The fonts wait until the window is shown: a second copy never opens them. The map request goes
// out first, so the window manager frames and places the window while the fonts are opened; with
// no background, nothing shows until the first complete paint. What the painter asks of the
// server comes after the fonts: window managers hold the server grabbed while they take a new
// window in, and a question asked then would wait until they let it go.
void X11FormWindow::Show() {
  ++mapRequests_;
  XMapWindow(connection_.display(), window_);
  XFlush(connection_.display());
  if (fonts_ == nullptr) fonts_ = std::make_unique<X11Fonts>(connection_, form_);
  PrepareToDraw();
}

PixelRect X11FormWindow::Bounds(const TControl& control) const {
  const int left = std::max(0, connection_.Scaled(control.Left));
  const int top = std::max(0, connection_.Scaled(control.Top));
  const int right = std::min(width_, connection_.Scaled(control.Left + control.Width));
  const int bottom = std::min(height_, connection_.Scaled(control.Top + control.Height));
  return {left, top, right - left, bottom - top};
}

const ControlRef* X11FormWindow::ClickableAt(int x, int y) const {
  for (const ControlRef& control : form_.Controls()) {
    if (IsClickable(control) && Bounds(ControlOf(control)).Contains(x, y)) return &control;
  }
  return nullptr;
}

bool X11FormWindow::PressedIsUnder(int x, int y) const {
  return pressed_ != nullptr && Bounds(ControlOf(*pressed_)).Contains(x, y);
}

void X11FormWindow::InvalidatePressed() {
  if (pressed_ != nullptr)
    dirty_.Mark(static_cast<std::size_t>(pressed_ - form_.Controls().data()));
}

void X11FormWindow::Press(int x, int y) {
  pressed_ = ClickableAt(x, y);
  pressedShownDown_ = pressed_ != nullptr;
  InvalidatePressed();
}

void X11FormWindow::Drag(int x, int y) {
  if (pressed_ == nullptr || PressedIsUnder(x, y) == pressedShownDown_) return;
  pressedShownDown_ = !pressedShownDown_;
  InvalidatePressed();
}

// A click counts only when the button comes up over the control it went down on.
void X11FormWindow::Release(int x, int y) {
  if (pressed_ == nullptr) return;
  const ControlRef control = *pressed_;
  const bool completed = PressedIsUnder(x, y);
  InvalidatePressed();
  pressed_ = nullptr;
  pressedShownDown_ = false;
  if (!completed) return;
  InputClick(form_, control);
}

bool X11FormWindow::HandleEvent(const XEvent& event) {
  if (event.xany.window != window_) return false;
  switch (event.type) {
    case Expose:
      exposed_ = exposed_.United(
          {event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height});
      exposedOnce_ = true;
      break;
    case MapNotify:
      mappedOnce_ = true;
      break;
    case VisibilityNotify:
      viewable_ = true;
      break;
    case ButtonPress:
      if (event.xbutton.button == Button1) Press(event.xbutton.x, event.xbutton.y);
      break;
    case MotionNotify:
      Drag(event.xmotion.x, event.xmotion.y);
      break;
    case ButtonRelease:
      if (event.xbutton.button == Button1) Release(event.xbutton.x, event.xbutton.y);
      break;
    case DestroyNotify:
      destroyed_ = event.xdestroywindow.window == window_;
      break;
    case ClientMessage:
      if (event.xclient.message_type == connection_.atoms().wmProtocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == connection_.atoms().wmDeleteWindow) {
        InputClose(form_);
      }
      break;
    default:
      break;
  }
  return true;
}

// Where a control is drawn: its layout place on the desktop's scale, not cut to the window.
PixelRect X11FormWindow::Place(const TControl& control) const {
  const int left = connection_.Scaled(control.Left);
  const int top = connection_.Scaled(control.Top);
  return {left, top, connection_.Scaled(control.Left + control.Width) - left,
          connection_.Scaled(control.Top + control.Height) - top};
}

// No two controls of the form overlap, so a control drawn again on the window's colour looks
// exactly as it does when the whole form is drawn. An exposed part of a buffer that does not hold
// the whole window is drawn again: its ground, and every control it touches.
std::vector<PixelRect> X11FormWindow::Repaint(const PixelRect& exposed) {
  const Rgb ground = RgbOf(form_.Color);
  const Rgb text = RgbOf(form_.FontColor);
  const int line = std::max(1, connection_.Scaled(1));
  if (fonts_ == nullptr) return {};
  const bool all = dirty_.All();
  std::vector<PixelRect> drawn;
  if (all) {
    painter_->Fill({0, 0, width_, height_}, ground);
    drawn.push_back({0, 0, width_, height_});
  } else if (!exposed.Empty()) {
    painter_->Fill(exposed, ground);
    drawn.push_back(exposed);
    for (std::size_t index = 0; index < form_.Controls().size(); ++index) {
      if (Place(ControlOf(form_.Controls()[index])).Overlaps(exposed)) dirty_.Mark(index);
    }
  }
  for (std::size_t index = 0; index < form_.Controls().size(); ++index) {
    if (!dirty_.IsMarked(index)) continue;
    const ControlRef& ref = form_.Controls()[index];
    const PixelRect bounds = Place(ControlOf(ref));
    if (bounds.x >= width_ || bounds.y >= height_) continue;
    painter_->BeginPart();
    if (!all) {
      painter_->Fill(bounds, ground);
      drawn.push_back(bounds);
    }
    const bool held = &ref == pressed_ && pressedShownDown_;
    DrawControl(*painter_, *fonts_, ref, {bounds, held, line, connection_.scale(), ground, text});
  }
  painter_->Flush();
  dirty_.Clear();
  if (all) bufferWhole_ = true;
  return drawn;
}

// Only what the buffer holds goes to the window: all of it where it holds the whole window, else
// exactly the parts this paint drew, through a clip, in one copy.
void X11FormWindow::PaintIfNeeded() {
  if (painter_ == nullptr || (!dirty_.Any() && exposed_.Empty())) return;
  const PixelRect exposed = exposed_;
  exposed_ = {};
  HoldBuffer();
  std::vector<PixelRect> drawn;
  if (bufferWhole_) {
    if (!exposed.Empty()) drawn.push_back(exposed);
    if (dirty_.Any()) {
      for (const PixelRect& part : Repaint({})) drawn.push_back(part);
    }
  } else {
    drawn = Repaint(exposed);
  }
  PixelRect changed{};
  std::vector<XRectangle> clip;
  for (const PixelRect& part : drawn) {
    const PixelRect cut = part.Clipped(width_, height_);
    if (cut.Empty()) continue;
    changed = changed.United(cut);
    clip.push_back({static_cast<short>(cut.x), static_cast<short>(cut.y),
                    static_cast<unsigned short>(cut.width),
                    static_cast<unsigned short>(cut.height)});
  }
  Display* display = connection_.display();
  if (!changed.Empty()) {
    if (clip.size() > 1) {
      XSetClipRectangles(display, copyGc_, 0, 0, clip.data(), static_cast<int>(clip.size()),
                         Unsorted);
    }
    XCopyArea(display, buffer_, window_, copyGc_, changed.x, changed.y,
              static_cast<unsigned>(changed.width), static_cast<unsigned>(changed.height),
              changed.x, changed.y);
    if (clip.size() > 1) XSetClipMask(display, copyGc_, None);
    // The copy goes out before anything else is made ready: nothing else keeps it waiting.
    XFlush(display);
  }
  // Before its first exposure the window is not shown yet, and the buffer waits with it: a copy
  // made before the window manager mapped the window is lost, and the exposure that follows
  // brings the one that shows.
  if (!exposedOnce_) return;
  const bool first = !onScreen_ && !changed.Empty();
  onScreen_ = onScreen_ || !changed.Empty();
  ReleaseBuffer();
  if (first) DefineCursors();
}
