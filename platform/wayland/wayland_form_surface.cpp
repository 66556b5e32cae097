// The keyboard's surface: its role (layer-shell, or KWin's own shell) and place, the caption
// strip and close box, the drag that moves it, the scale it is drawn at, the pointer's clicks,
// and the repaint of what changed.
#include "platform/wayland/wayland_form_surface.h"

#include <fractional-scale-v1-client.h>
#include <linux/input-event-codes.h>
#include <plasma-shell-client.h>
#include <viewporter-client.h>
#include <wlr-layer-shell-unstable-v1-client.h>
#include <xdg-shell-client.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/wayland/wayland_control_drawing.h"
#include "toolkit/platform_events.h"

namespace {

// The strip above the client area, where a window manager would put the title bar, in layout
// pixels: its height, and the close box's width at its right end.
constexpr int kStripHeight = 22;
constexpr int kCloseBoxWidth = 34;
// The layer-shell namespace, and on KWin the window's application id: the name of the installed
// desktop entry, by which KWin finds the keyboard's icon.
const char kName[] = "onscreen-keyboard";

// Pointer places come in 256ths of a pixel.
constexpr double kSubPixel = 1.0 / 512;

}  // namespace

// A control's platform half: any change of the model marks it for the next repaint.
class WaylandFormSurface::Peer : public ControlPeer {
 public:
  Peer(WaylandFormSurface& surface, std::size_t index) : surface_(surface), index_(index) {}
  void Changed(const TControl& /*control*/) override { surface_.dirty_[index_] = true; }

 private:
  WaylandFormSurface& surface_;
  std::size_t index_;
};

struct WaylandFormSurfaceListeners {
  static void Configure(void* data, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t,
                        std::uint32_t) {
    static_cast<WaylandFormSurface*>(data)->Configure(serial);
  }
  static void Closed(void* data, zwlr_layer_surface_v1*) {
    static_cast<WaylandFormSurface*>(data)->Closed();
  }
  static constexpr zwlr_layer_surface_v1_listener layer{Configure, Closed};

  static void WindowConfigure(void* data, xdg_surface*, std::uint32_t serial) {
    static_cast<WaylandFormSurface*>(data)->Configure(serial);
  }
  static constexpr xdg_surface_listener window{WindowConfigure};
  // The size asked for is ignored: the keyboard's is fixed, and told as its least and most.
  static void ToplevelConfigure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {}
  // Asked to close (from KWin's window menu or a taskbar), it closes as by its close box.
  static void ToplevelClose(void* data, xdg_toplevel*) {
    InputClose(static_cast<WaylandFormSurface*>(data)->form_);
  }
  // Bound at version 1: the events of later versions never come.
  static constexpr xdg_toplevel_listener toplevel{ToplevelConfigure, ToplevelClose, nullptr,
                                                  nullptr};

  static void Enter(void* data, wl_surface*, wl_output* output) {
    auto* self = static_cast<WaylandFormSurface*>(data);
    self->entered_.push_back(output);
    self->ScaleChanged();
  }
  static void Leave(void* data, wl_surface*, wl_output* output) {
    auto* self = static_cast<WaylandFormSurface*>(data);
    std::erase(self->entered_, output);
    self->ScaleChanged();
  }
  static constexpr wl_surface_listener surface{Enter, Leave};

  static void PreferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
    auto* self = static_cast<WaylandFormSurface*>(data);
    self->fractionalScale_ = scale / 120.0;
    self->ScaleChanged();
  }
  static constexpr wp_fractional_scale_v1_listener fractional{PreferredScale};

  static void Placed(void* data, wl_callback* answer, std::uint32_t) {
    auto* self = static_cast<WaylandFormSurface*>(data);
    while (!self->pendingPlaces_.empty()) {
      const WaylandFormSurface::PendingPlace place = self->pendingPlaces_.front();
      self->pendingPlaces_.pop_front();
      wl_callback_destroy(place.answer);
      self->eventsLeft_ = place.left;
      self->eventsTop_ = place.top;
      if (place.answer == answer) break;
    }
  }
  static constexpr wl_callback_listener placed{Placed};
};

WaylandFormSurface::WaylandFormSurface(WaylandConnection& connection, TForm& form)
    : connection_(connection),
      form_(form),
      logicalWidth_(form.ClientWidth),
      logicalHeight_(kStripHeight + form.ClientHeight),
      left_(std::max(0, form.Left)),
      top_(std::max(0, form.Top)),
      dirty_(form.Controls().size(), false),
      motionFromPressPlace_(std::getenv("SWAYSOCK") != nullptr),
      eventsLeft_(left_),
      eventsTop_(top_) {
  for (std::size_t index = 0; index < form_.Controls().size(); ++index) {
    peers_.push_back(std::make_unique<Peer>(*this, index));
    ControlOf(form_.Controls()[index]).SetPeer(peers_.back().get());
  }
  connection_.SetPointerHandler(this);
  connection_.OnOutputChange([this] { ScaleChanged(); });
}

WaylandFormSurface::~WaylandFormSurface() {
  connection_.OnOutputChange(nullptr);
  connection_.SetPointerHandler(nullptr);
  DestroyRole();
}

void WaylandFormSurface::CreateRole() {
  surface_ = wl_compositor_create_surface(connection_.compositor());
  wl_surface_add_listener(surface_, &WaylandFormSurfaceListeners::surface, this);
  // A fractional scale needs both: the scale to draw at, told to the surface or read from the
  // outputs' sizes, and a viewport to show the larger buffer at the surface's size. (A
  // compositor that tells a surface only whole scales draws a buffer of the next one up
  // smaller, and blurs it.)
  if (connection_.viewporter() != nullptr &&
      (connection_.fractionalScales() != nullptr || connection_.DescribesOutputs())) {
    if (connection_.fractionalScales() != nullptr) {
      fractional_ = wp_fractional_scale_manager_v1_get_fractional_scale(
          connection_.fractionalScales(), surface_);
      wp_fractional_scale_v1_add_listener(fractional_, &WaylandFormSurfaceListeners::fractional,
                                          this);
    }
    viewport_ = wp_viewporter_get_viewport(connection_.viewporter(), surface_);
  }
  configured_ = false;
  if (connection_.OffersPlasmaShell()) {
    CreateShellWindow();
    return;
  }
  layer_ = zwlr_layer_shell_v1_get_layer_surface(connection_.layerShell(), surface_, nullptr,
                                                 Layer(), kName);
  zwlr_layer_surface_v1_add_listener(layer_, &WaylandFormSurfaceListeners::layer, this);
  zwlr_layer_surface_v1_set_size(layer_, static_cast<std::uint32_t>(logicalWidth_),
                                 static_cast<std::uint32_t>(logicalHeight_));
  zwlr_layer_surface_v1_set_anchor(
      layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
  // Placed by the output's corner alone, not pushed about by panels, so its place is the one
  // the user dragged it to.
  zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
  SetPlace();
  zwlr_layer_surface_v1_set_keyboard_interactivity(
      layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
  wl_surface_commit(surface_);
}

// KWin gives no focus to an on-screen display, clicked or touched (it accepts none), and shows
// it above full-screen windows, as the overlay layer would. A panel that asks for no focus is
// never given it either, and stays above ordinary windows only, as the top layer would; one
// that windows go below reserves no edge of the screen.
void WaylandFormSurface::CreateShellWindow() {
  window_ = xdg_wm_base_get_xdg_surface(connection_.windowManager(), surface_);
  xdg_surface_add_listener(window_, &WaylandFormSurfaceListeners::window, this);
  toplevel_ = xdg_surface_get_toplevel(window_);
  xdg_toplevel_add_listener(toplevel_, &WaylandFormSurfaceListeners::toplevel, this);
  xdg_toplevel_set_title(toplevel_, form_.Caption.c_str());
  xdg_toplevel_set_app_id(toplevel_, kName);
  xdg_toplevel_set_min_size(toplevel_, logicalWidth_, logicalHeight_);
  xdg_toplevel_set_max_size(toplevel_, logicalWidth_, logicalHeight_);
  shellRole_ = org_kde_plasma_shell_get_surface(connection_.plasmaShell(), surface_);
  if (form_.StayOnTop) {
    org_kde_plasma_surface_set_role(shellRole_, ORG_KDE_PLASMA_SURFACE_ROLE_ONSCREENDISPLAY);
  } else {
    org_kde_plasma_surface_set_role(shellRole_, ORG_KDE_PLASMA_SURFACE_ROLE_PANEL);
    org_kde_plasma_surface_set_panel_behavior(
        shellRole_, ORG_KDE_PLASMA_SURFACE_PANEL_BEHAVIOR_WINDOWS_GO_BELOW);
    if (connection_.plasmaShellVersion() >=
        ORG_KDE_PLASMA_SURFACE_SET_PANEL_TAKES_FOCUS_SINCE_VERSION)
      org_kde_plasma_surface_set_panel_takes_focus(shellRole_, 0);
  }
  org_kde_plasma_surface_set_skip_taskbar(shellRole_, 1);
  if (connection_.plasmaShellVersion() >= ORG_KDE_PLASMA_SURFACE_SET_SKIP_SWITCHER_SINCE_VERSION)
    org_kde_plasma_surface_set_skip_switcher(shellRole_, 1);
  SetPlace();
  wl_surface_commit(surface_);
}

void WaylandFormSurface::SetPlace() {
  if (layer_ != nullptr) zwlr_layer_surface_v1_set_margin(layer_, top_, 0, 0, left_);
  if (shellRole_ != nullptr) org_kde_plasma_surface_set_position(shellRole_, left_, top_);
}

void WaylandFormSurface::DestroyRole() {
  if (layer_ != nullptr) zwlr_layer_surface_v1_destroy(layer_);
  if (shellRole_ != nullptr) org_kde_plasma_surface_destroy(shellRole_);
  if (toplevel_ != nullptr) xdg_toplevel_destroy(toplevel_);
  if (window_ != nullptr) xdg_surface_destroy(window_);
  if (viewport_ != nullptr) wp_viewport_destroy(viewport_);
  if (fractional_ != nullptr) wp_fractional_scale_v1_destroy(fractional_);
  if (surface_ != nullptr) wl_surface_destroy(surface_);
  layer_ = nullptr;
  shellRole_ = nullptr;
  toplevel_ = nullptr;
  window_ = nullptr;
  viewport_ = nullptr;
  fractional_ = nullptr;
  surface_ = nullptr;
  entered_.clear();
  for (const PendingPlace& place : pendingPlaces_) wl_callback_destroy(place.answer);
  pendingPlaces_.clear();
  eventsLeft_ = left_;
  eventsTop_ = top_;
  configured_ = false;
  pointerInside_ = false;
  pressed_ = nullptr;
  dragging_ = false;
  closePressed_ = false;
}

// Closed by the compositor, the surface is made anew. Shown already, it is left as it is: it is
// above every window in its layer, and layer-shell has no raise among the layer's surfaces.
// Moving it out of its layer and back puts it below the others there under sway, and changes
// nothing under phoc; a surface made anew goes below them under sway too, and would be off the
// screen until configured, losing a click meanwhile.
void WaylandFormSurface::Show() {
  if (fonts_ == nullptr) {
    // fontconfig reads its settings while the compositor's description of the outputs comes,
    // and the first picture is drawn at the outputs' scale: the surface enters an output only
    // once it shows a picture, too late for the first.
    WaylandFonts::LoadSettings();
    connection_.AwaitDetails();
    ScaleChanged();
    fonts_ = std::make_unique<WaylandFonts>(form_, scale_);
  }
  shown_ = true;
  if (surface_ == nullptr) {
    CreateRole();
    // The picture's memory is made while the compositor answers with the first configure.
    connection_.Flush();
    Resize();
  }
  connection_.Flush();
}

// Above full-screen windows too when the form stays on top, as on the other desktops.
std::uint32_t WaylandFormSurface::Layer() const {
  return form_.StayOnTop ? ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY : ZWLR_LAYER_SHELL_V1_LAYER_TOP;
}

void WaylandFormSurface::Configure(std::uint32_t serial) {
  if (layer_ != nullptr) zwlr_layer_surface_v1_ack_configure(layer_, serial);
  if (window_ != nullptr) xdg_surface_ack_configure(window_, serial);
  const bool first = !configured_;
  configured_ = true;
  if (first) PaintIfNeeded();
}

// The compositor will not show this surface again (its output went away): a new one is made
// when another copy asks for the keyboard.
void WaylandFormSurface::Closed() {
  DestroyRole();
}

void WaylandFormSurface::ScaleChanged() {
  double scale = 1.0;
  if (fractional_ != nullptr && fractionalScale_ > 0) {
    scale = fractionalScale_;
  } else {
    for (const WaylandOutput& output : connection_.Outputs()) {
      const bool on = entered_.empty() ||
                      std::find(entered_.begin(), entered_.end(), output.output) != entered_.end();
      if (on) scale = std::max(scale, OutputScale(output));
    }
  }
  if (scale == scale_) return;
  scale_ = scale;
  if (fonts_ != nullptr) fonts_ = std::make_unique<WaylandFonts>(form_, scale_);
  if (surface_ != nullptr) Resize();
}

// The output's pixels to a layout pixel: from its mode and its size in the layout where a
// viewport can show a buffer of that scale (in the 120ths a compositor tells fractional
// scales in, so 1280 pixels shown as 853 make 1.5), else its whole scale.
double WaylandFormSurface::OutputScale(const WaylandOutput& output) const {
  // The viewport is made with the role, after the first picture's scale is chosen.
  if (connection_.viewporter() == nullptr || output.logicalWidth <= 0 ||
      output.logicalHeight <= 0 || output.width <= 0 || output.height <= 0)
    return output.scale;
  // The mode is the output's before any rotation, its size in the layout after it.
  const double ratio = static_cast<double>(std::max(output.width, output.height)) /
                       std::max(output.logicalWidth, output.logicalHeight);
  return std::max(1.0, std::round(ratio * 120) / 120);
}

int WaylandFormSurface::Scaled(double layoutPixels) const {
  return static_cast<int>(std::lround(layoutPixels * scale_));
}

void WaylandFormSurface::Resize() {
  const int width = Scaled(form_.ClientWidth);
  const int height = Scaled(kStripHeight) + Scaled(form_.ClientHeight);
  canvas_ = std::make_unique<WaylandCanvas>(width, height, scale_);
  buffers_ = std::make_unique<WaylandBuffers>(connection_.shm(), width, height);
  if (viewport_ != nullptr) {
    wl_surface_set_buffer_scale(surface_, 1);
    wp_viewport_set_destination(viewport_, logicalWidth_, logicalHeight_);
  } else {
    wl_surface_set_buffer_scale(surface_, static_cast<std::int32_t>(scale_));
  }
  allDirty_ = true;
  stripDirty_ = true;
}

// Where a control is drawn: its layout place at this scale below the strip, exactly where the
// X11 build draws it in its window at the same scale.
SurfaceRect WaylandFormSurface::Place(const TControl& control) const {
  const int left = Scaled(control.Left);
  const int top = Scaled(control.Top);
  return {left, Scaled(kStripHeight) + top, Scaled(control.Left + control.Width) - left,
          Scaled(control.Top + control.Height) - top};
}

SurfaceRect WaylandFormSurface::Strip() const {
  return {0, 0, Scaled(form_.ClientWidth), Scaled(kStripHeight)};
}

SurfaceRect WaylandFormSurface::CloseBox() const {
  const int width = Scaled(kCloseBoxWidth);
  return {Scaled(form_.ClientWidth) - width, 0, width, Scaled(kStripHeight)};
}

const ControlRef* WaylandFormSurface::ClickableAt(int x, int y) const {
  for (const ControlRef& control : form_.Controls()) {
    if (IsClickable(control) && Place(ControlOf(control)).Contains(x, y)) return &control;
  }
  return nullptr;
}

void WaylandFormSurface::MarkPressed() {
  if (pressed_ != nullptr)
    dirty_[static_cast<std::size_t>(pressed_ - form_.Controls().data())] = true;
}

// No two controls of the form overlap, so a control drawn again on the window's colour looks
// exactly as it does when the whole form is drawn.
SurfaceRect WaylandFormSurface::Repaint() {
  const Rgb ground = RgbOf(form_.Color);
  const Rgb text = RgbOf(form_.FontColor);
  const int line = std::max(1, Scaled(1));
  const int width = canvas_->width();
  const int height = canvas_->height();
  SurfaceRect changed;
  if (stripDirty_ || allDirty_) {
    DrawCaptionStrip(*canvas_, fonts_->Plain(), form_.Caption, Strip(), CloseBox(), closeHot_,
                     scale_);
    changed = Strip();
    stripDirty_ = false;
  }
  const SurfaceRect client{0, Scaled(kStripHeight), width, height - Scaled(kStripHeight)};
  if (allDirty_) canvas_->Fill(client, ground);
  for (std::size_t index = 0; index < form_.Controls().size(); ++index) {
    if (!allDirty_ && !dirty_[index]) continue;
    const ControlRef& ref = form_.Controls()[index];
    const SurfaceRect bounds = Place(ControlOf(ref));
    if (bounds.x >= width || bounds.y >= height) continue;
    if (!allDirty_) canvas_->Fill(bounds, ground);
    const bool held = &ref == pressed_ && pressedShownDown_;
    DrawSurfaceControl(*canvas_, *fonts_, ref, {bounds, held, line, scale_, ground, text});
    changed = changed.United(bounds);
  }
  if (allDirty_) changed = {0, 0, width, height};
  allDirty_ = false;
  std::fill(dirty_.begin(), dirty_.end(), false);
  return changed.Clipped(width, height);
}

void WaylandFormSurface::PaintIfNeeded() {
  if (!configured_ || canvas_ == nullptr || fonts_ == nullptr) return;
  const bool any =
      allDirty_ || stripDirty_ || std::find(dirty_.begin(), dirty_.end(), true) != dirty_.end();
  if (any) {
    const SurfaceRect changed = Repaint();
    buffers_->Damage(changed);
    pending_ = pending_.United(changed);
  }
  if (pending_.Empty()) return;
  // Both buffers still with the compositor: the release that frees one wakes the loop again.
  wl_buffer* buffer = buffers_->Next(*canvas_);
  if (buffer == nullptr) return;
  wl_surface_attach(surface_, buffer, 0, 0);
  wl_surface_damage_buffer(surface_, pending_.x, pending_.y, pending_.width, pending_.height);
  wl_surface_commit(surface_);
  pending_ = {};
  painted_ = true;
}

void WaylandFormSurface::PointerEnter(wl_surface* surface, double x, double y, std::uint32_t) {
  if (surface != surface_ || surface_ == nullptr) return;
  mouseInside_ = true;
  mouseX_ = x;
  mouseY_ = y;
  if (touching_) return;
  pointerInside_ = true;
  Motion(x, y);
}

void WaylandFormSurface::PointerLeave(wl_surface* surface) {
  if (surface != surface_ || surface_ == nullptr) return;
  mouseInside_ = false;
  if (touching_) return;
  pointerInside_ = false;
  if (closeHot_) stripDirty_ = true;
  closeHot_ = false;
  // The pointer is gone with the button held: the press can no longer become a click.
  if (pressed_ != nullptr && pressedShownDown_) {
    pressedShownDown_ = false;
    MarkPressed();
  }
  dragging_ = false;
}

void WaylandFormSurface::PointerMotion(double x, double y) {
  mouseX_ = x;
  mouseY_ = y;
  if (!touching_) Motion(x, y);
}

void WaylandFormSurface::PointerButton(std::uint32_t button, bool pressed) {
  if (!touching_ && button == BTN_LEFT) Button(pressed);
}

void WaylandFormSurface::Motion(double x, double y) {
  if (!pointerInside_) return;
  pointerX_ = x;
  pointerY_ = y;
  if (dragging_) {
    // The point pressed stays under the pointer.
    if (motionFromPressPlace_ && !touching_) {
      MoveTo(dragLeft_ + x - dragX_, dragTop_ + y - dragY_);
      return;
    }
    // Elsewhere (and for touch everywhere) motion comes against the surface's place as the
    // compositor had it when it sent the event: the place before a move it has not answered
    // yet, except for the motion a compositor sends when a move puts the surface under a
    // pointer that stayed where it was (phoc), which comes against the new place.
    for (const PendingPlace& place : pendingPlaces_) {
      if (std::abs(place.left + x - dragPointerLeft_) < kSubPixel &&
          std::abs(place.top + y - dragPointerTop_) < kSubPixel)
        return;
    }
    dragPointerLeft_ = eventsLeft_ + x;
    dragPointerTop_ = eventsTop_ + y;
    MoveTo(dragPointerLeft_ - dragX_, dragPointerTop_ - dragY_);
    return;
  }
  const int bx = static_cast<int>(x * scale_);
  const int by = static_cast<int>(y * scale_);
  // The pointing hand over the push buttons, as on the other desktops; the arrow elsewhere.
  if (!touching_) {
    const ControlRef* under = ClickableAt(bx, by);
    const auto* button = under != nullptr ? std::get_if<TButton*>(under) : nullptr;
    const bool hand = button != nullptr && (*button)->Cursor == TCursor::crHandPoint;
    connection_.SetCursor(hand ? "hand2" : "left_ptr", static_cast<int>(std::ceil(scale_)));
  }
  const bool hot = CloseBox().Contains(bx, by) && (closePressed_ || pressed_ == nullptr);
  if (hot != closeHot_) {
    closeHot_ = hot;
    stripDirty_ = true;
  }
  Drag(bx, by);
}

void WaylandFormSurface::Button(bool pressed) {
  if (!pointerInside_) return;
  const int bx = static_cast<int>(pointerX_ * scale_);
  const int by = static_cast<int>(pointerY_ * scale_);
  if (pressed) {
    Press(bx, by);
  } else {
    Release(bx, by);
  }
}

void WaylandFormSurface::TouchDown(wl_surface* surface, double x, double y) {
  if (surface != surface_ || surface_ == nullptr) return;
  touching_ = true;
  pointerInside_ = true;
  Motion(x, y);
  Button(true);
}

void WaylandFormSurface::TouchMotion(double x, double y) {
  if (touching_) Motion(x, y);
}

void WaylandFormSurface::TouchUp() {
  if (!touching_) return;
  Button(false);
  EndTouch();
}

// The compositor took the touch for a gesture of its own: no click comes of it.
void WaylandFormSurface::TouchCancel() {
  if (!touching_) return;
  MarkPressed();
  pressed_ = nullptr;
  pressedShownDown_ = false;
  closePressed_ = false;
  EndTouch();
}

// The finger is gone; the mouse pointer is where it was all along.
void WaylandFormSurface::EndTouch() {
  touching_ = false;
  dragging_ = false;
  if (closeHot_) stripDirty_ = true;
  closeHot_ = false;
  pointerInside_ = mouseInside_;
  if (mouseInside_) Motion(mouseX_, mouseY_);
}

void WaylandFormSurface::Press(int x, int y) {
  if (CloseBox().Contains(x, y)) {
    closePressed_ = true;
    return;
  }
  if (Strip().Contains(x, y)) {
    dragging_ = true;
    dragX_ = pointerX_;
    dragY_ = pointerY_;
    dragLeft_ = left_;
    dragTop_ = top_;
    dragPointerLeft_ = eventsLeft_ + pointerX_;
    dragPointerTop_ = eventsTop_ + pointerY_;
    return;
  }
  pressed_ = ClickableAt(x, y);
  pressedShownDown_ = pressed_ != nullptr;
  MarkPressed();
}

void WaylandFormSurface::Drag(int x, int y) {
  if (pressed_ == nullptr) return;
  const bool under = Place(ControlOf(*pressed_)).Contains(x, y);
  if (under == pressedShownDown_) return;
  pressedShownDown_ = under;
  MarkPressed();
}

// A click counts only when the button comes up over the control it went down on.
void WaylandFormSurface::Release(int x, int y) {
  dragging_ = false;
  if (closePressed_) {
    closePressed_ = false;
    if (CloseBox().Contains(x, y)) InputClose(form_);
    return;
  }
  if (pressed_ == nullptr) return;
  const ControlRef control = *pressed_;
  const bool completed = Place(ControlOf(control)).Contains(x, y);
  MarkPressed();
  pressed_ = nullptr;
  pressedShownDown_ = false;
  if (completed) InputClick(form_, control);
}

// The surface follows the pointer by its margins, kept on the output it is on.
void WaylandFormSurface::MoveTo(double toLeft, double toTop) {
  int left = static_cast<int>(std::lround(toLeft));
  int top = static_cast<int>(std::lround(toTop));
  for (const WaylandOutput& output : connection_.Outputs()) {
    if (!entered_.empty() &&
        std::find(entered_.begin(), entered_.end(), output.output) == entered_.end())
      continue;
    if (output.width <= 0 || output.height <= 0) continue;
    left = std::clamp(left, 0, std::max(0, output.width / output.scale - logicalWidth_));
    top = std::clamp(top, 0, std::max(0, output.height / output.scale - logicalHeight_));
    break;
  }
  if (left == left_ && top == top_) return;
  left_ = left;
  top_ = top;
  SetPlace();
  wl_surface_commit(surface_);
  wl_callback* answer = wl_display_sync(connection_.display());
  wl_callback_add_listener(answer, &WaylandFormSurfaceListeners::placed, this);
  pendingPlaces_.push_back({answer, left_, top_});
}
