#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_painter.h"
#include "toolkit/form.h"
#include "toolkit/widgets.h"

struct zwlr_layer_surface_v1;
struct xdg_surface;
struct xdg_toplevel;
struct org_kde_plasma_surface;
struct wp_viewport;
struct wp_fractional_scale_v1;

// The keyboard's surface: above the windows and never taking the keyboard focus, with the
// caption strip and close box no title bar draws for it, moved when dragged by the strip,
// painted from the form's controls, and turning completed clicks into the controls' Click().
// On KWin it is a window of KWin's own shell roles (KWin 5.27 hands the focus to any layer-shell
// surface clicked, whatever keyboard it asked for); elsewhere a layer-shell surface.
class WaylandFormSurface : public WaylandPointerHandler {
 public:
  WaylandFormSurface(WaylandConnection& connection, TForm& form);
  WaylandFormSurface(const WaylandFormSurface&) = delete;
  WaylandFormSurface& operator=(const WaylandFormSurface&) = delete;
  ~WaylandFormSurface() override;

  // Maps the surface, again after the compositor closed it; once shown, asks for it on top of
  // its layer (layer-shell has no raise).
  void Show();
  // Brings the surface up to date with the model after the events at hand.
  void PaintIfNeeded();
  // Whether a picture of the keyboard has been committed to the compositor.
  bool Painted() const { return painted_; }

  void PointerEnter(wl_surface* surface, double x, double y, std::uint32_t serial) override;
  void PointerLeave(wl_surface* surface) override;
  void PointerMotion(double x, double y) override;
  void PointerButton(std::uint32_t button, bool pressed) override;
  // A touch acts as the pointer's left button, pressed where the finger goes down.
  void TouchDown(wl_surface* surface, double x, double y) override;
  void TouchMotion(double x, double y) override;
  void TouchUp() override;
  void TouchCancel() override;

 private:
  class Peer;
  friend struct WaylandFormSurfaceListeners;

  std::uint32_t Layer() const;
  void CreateRole();
  void CreateShellWindow();
  // Asks for the surface's corner at (left_, top_) on the next commit.
  void SetPlace();
  void DestroyRole();
  void Configure(std::uint32_t serial);
  void Closed();
  void ScaleChanged();
  void Resize();
  int Scaled(double layoutPixels) const;
  SurfaceRect Place(const TControl& control) const;
  SurfaceRect Strip() const;
  SurfaceRect CloseBox() const;
  const ControlRef* ClickableAt(int x, int y) const;
  void MarkPressed();
  // The pointer or the finger, in surface-local units: moved, and the button or touch.
  void Motion(double x, double y);
  void Button(bool pressed);
  void EndTouch();
  SurfaceRect Repaint();
  void Press(int x, int y);
  void Drag(int x, int y);
  void Release(int x, int y);
  // Puts the surface's corner at (left, top), kept on its output.
  void MoveTo(double left, double top);
  double OutputScale(const WaylandOutput& output) const;

  WaylandConnection& connection_;
  TForm& form_;
  wl_surface* surface_ = nullptr;
  zwlr_layer_surface_v1* layer_ = nullptr;
  xdg_surface* window_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  org_kde_plasma_surface* shellRole_ = nullptr;
  wp_viewport* viewport_ = nullptr;
  wp_fractional_scale_v1* fractional_ = nullptr;
  std::vector<wl_output*> entered_;
  int logicalWidth_;
  int logicalHeight_;
  int left_;
  int top_;
  double scale_ = 1.0;
  double fractionalScale_ = 0.0;
  bool configured_ = false;
  bool shown_ = false;
  bool painted_ = false;
  std::unique_ptr<WaylandFonts> fonts_;
  std::unique_ptr<WaylandCanvas> canvas_;
  std::unique_ptr<WaylandBuffers> buffers_;
  std::vector<std::unique_ptr<Peer>> peers_;
  std::vector<bool> dirty_;
  bool allDirty_ = true;
  bool stripDirty_ = true;
  SurfaceRect pending_;
  bool pointerInside_ = false;
  bool touching_ = false;
  // The mouse pointer's own place, kept while a finger stands in for it.
  bool mouseInside_ = false;
  double mouseX_ = 0;
  double mouseY_ = 0;
  double pointerX_ = 0;
  double pointerY_ = 0;
  const ControlRef* pressed_ = nullptr;
  bool pressedShownDown_ = false;
  bool closePressed_ = false;
  bool closeHot_ = false;
  bool dragging_ = false;
  double dragX_ = 0;
  double dragY_ = 0;
  int dragLeft_ = 0;
  int dragTop_ = 0;
  // Where the pointer is on the output, while a drag moves the surface under it.
  double dragPointerLeft_ = 0;
  double dragPointerTop_ = 0;
  // Whether the pointer's motion under a held button comes against the surface's place at the
  // press rather than its place now, as Wayland defines surface coordinates: sway keeps the
  // press's place for the whole press (and is known by the IPC socket it names to its clients);
  // phoc reports against the place now.
  bool motionFromPressPlace_ = false;
  // The place the compositor measures the pointer against: a move counts for the events after
  // the compositor has answered a sync sent behind it, not for those already on their way.
  struct PendingPlace {
    wl_callback* answer;
    int left;
    int top;
  };
  std::deque<PendingPlace> pendingPlaces_;
  int eventsLeft_;
  int eventsTop_;
};
