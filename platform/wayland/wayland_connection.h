#pragma once

#include <wayland-client.h>
#include <wayland-cursor.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct zwlr_layer_shell_v1;
struct zwp_virtual_keyboard_manager_v1;
struct org_kde_kwin_fake_input;
struct org_kde_plasma_shell;
struct xdg_wm_base;
struct wp_viewporter;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct wp_fractional_scale_manager_v1;

// What the layer is told of the seat's pointer: positions are in surface-local units.
class WaylandPointerHandler {
 public:
  virtual ~WaylandPointerHandler() = default;
  virtual void PointerEnter(wl_surface* surface, double x, double y, std::uint32_t serial) = 0;
  virtual void PointerLeave(wl_surface* surface) = 0;
  virtual void PointerMotion(double x, double y) = 0;
  virtual void PointerButton(std::uint32_t button, bool pressed) = 0;
  // A touch screen's first finger: down on a surface, moved, lifted, or taken by the compositor.
  virtual void TouchDown(wl_surface* surface, double x, double y) = 0;
  virtual void TouchMotion(double x, double y) = 0;
  virtual void TouchUp() = 0;
  virtual void TouchCancel() = 0;
};

// One output as the compositor describes it.
struct WaylandOutput {
  wl_output* output = nullptr;
  zxdg_output_v1* described = nullptr;
  std::uint32_t name = 0;
  int scale = 1;
  int width = 0;  // the current mode, in the output's pixels
  int height = 0;
  int logicalWidth = 0;  // its size in the compositor's layout, where xdg-output tells it
  int logicalHeight = 0;
};

// The connection to the compositor named by WAYLAND_DISPLAY, the globals the keyboard uses, the
// seat's pointer and keymap, and the outputs. Any protocol error or a compositor gone makes
// every later call fail; Failure() then names what happened.
class WaylandConnection {
 public:
  WaylandConnection();
  WaylandConnection(const WaylandConnection&) = delete;
  WaylandConnection& operator=(const WaylandConnection&) = delete;
  ~WaylandConnection();

  wl_display* display() const { return display_; }
  const std::string& name() const { return name_; }
  wl_compositor* compositor() const { return compositor_; }
  wl_shm* shm() const { return shm_; }
  wl_seat* seat() const { return seat_; }
  zwlr_layer_shell_v1* layerShell() const { return layerShell_; }
  zwp_virtual_keyboard_manager_v1* virtualKeyboards() const { return virtualKeyboards_; }
  org_kde_kwin_fake_input* fakeInput() const { return fakeInput_; }
  // KWin's roles for the surfaces of its own shell, and the xdg-shell windows they are given to.
  org_kde_plasma_shell* plasmaShell() const { return plasmaShell_; }
  std::uint32_t plasmaShellVersion() const { return plasmaShellVersion_; }
  xdg_wm_base* windowManager() const { return windowManager_; }
  // Whether the keyboard can be a window of KWin's own shell, which it takes over layer-shell.
  bool OffersPlasmaShell() const { return plasmaShell_ != nullptr && windowManager_ != nullptr; }
  wp_viewporter* viewporter() const { return viewporter_; }
  wp_fractional_scale_manager_v1* fractionalScales() const { return fractionalScales_; }
  // Whether the outputs' sizes in the layout are known (xdg-output), from which a fractional
  // scale shows where the compositor does not tell it to a surface.
  bool DescribesOutputs() const { return outputDescriptions_ != nullptr; }
  // Whether the compositor names itself as GNOME's, which offers no way to type.
  bool IsGnome() const { return gnomeShell_; }

  // The seat's keymap as XKB text, empty until the seat has a keyboard that sent one.
  const std::string& SeatKeymap() const { return seatKeymap_; }
  // Called after each new seat keymap.
  void OnKeymapChange(std::function<void()> listener) { keymapListener_ = std::move(listener); }
  void SetPointerHandler(WaylandPointerHandler* handler) { pointerHandler_ = handler; }
  const std::vector<WaylandOutput>& Outputs() const { return outputs_; }
  // Shows the named cursor of the user's theme (XCURSOR_THEME, XCURSOR_SIZE) over our surface,
  // at the given scale; the theme is loaded at the first call. The compositor keeps whatever
  // image a client leaves, so a surface the pointer enters must set one.
  void SetCursor(const char* name, int scale);
  // Called when an output's scale or mode changes.
  void OnOutputChange(std::function<void()> listener) { outputListener_ = std::move(listener); }

  // Waits until the compositor has handled everything sent so far and sent its answers.
  void Roundtrip();
  // Waits, where they have not come yet, for what the globals bound at the start tell of
  // themselves: the seat's capabilities and each output's mode and scale.
  void AwaitDetails();
  // Sends what is queued; false once the connection is lost.
  bool Flush();
  // Reads and handles what the compositor sent, without waiting; false once the connection is
  // lost or broken by a protocol error.
  bool DispatchReady();
  // Handles events already read, then prepares to read; for the loop before it sleeps.
  void PrepareToSleep();
  // The one line that says why the connection is no longer usable.
  std::string Failure() const;

 private:
  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version);
  static void GlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
  static void SeatCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
  static void SeatName(void* data, wl_seat* seat, const char* name);
  void Describe(WaylandOutput& output);
  void ReadKeymap(std::uint32_t format, int fd, std::uint32_t size);

  friend struct WaylandConnectionListeners;

  wl_display* display_ = nullptr;
  std::string name_;
  wl_registry* registry_ = nullptr;
  // The answer that ends the globals' details, until it comes.
  wl_callback* details_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  wl_seat* seat_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  wl_touch* touch_ = nullptr;
  // The one finger followed; the others are ignored, as a mouse has one pointer.
  std::int32_t finger_ = -1;
  zwlr_layer_shell_v1* layerShell_ = nullptr;
  zwp_virtual_keyboard_manager_v1* virtualKeyboards_ = nullptr;
  org_kde_kwin_fake_input* fakeInput_ = nullptr;
  org_kde_plasma_shell* plasmaShell_ = nullptr;
  std::uint32_t plasmaShellVersion_ = 0;
  xdg_wm_base* windowManager_ = nullptr;
  wp_viewporter* viewporter_ = nullptr;
  wp_fractional_scale_manager_v1* fractionalScales_ = nullptr;
  zxdg_output_manager_v1* outputDescriptions_ = nullptr;
  bool gnomeShell_ = false;
  std::string seatKeymap_;
  std::function<void()> keymapListener_;
  std::function<void()> outputListener_;
  WaylandPointerHandler* pointerHandler_ = nullptr;
  std::uint32_t enterSerial_ = 0;
  wl_cursor_theme* cursorTheme_ = nullptr;
  int cursorScale_ = 0;
  wl_surface* cursorSurface_ = nullptr;
  const char* cursorName_ = nullptr;
  std::vector<WaylandOutput> outputs_;
};
