// The connection to the compositor: the registry's globals, the seat's keymap and pointer, the
// outputs' scales, and one clear line for whatever ends the connection.
#include "platform/wayland/wayland_connection.h"

#include <fake-input-client.h>
#include <fractional-scale-v1-client.h>
#include <plasma-shell-client.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <viewporter-client.h>
#include <virtual-keyboard-unstable-v1-client.h>
#include <wlr-layer-shell-unstable-v1-client.h>
#include <xdg-output-unstable-v1-client.h>
#include <xdg-shell-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

template <class Proxy>
Proxy* Bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
            std::uint32_t offered, std::uint32_t wanted) {
  return static_cast<Proxy*>(
      wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

WaylandOutput* OutputOf(std::vector<WaylandOutput>& outputs, wl_output* output) {
  for (WaylandOutput& candidate : outputs) {
    if (candidate.output == output) return &candidate;
  }
  return nullptr;
}

}  // namespace

// The listeners reach the connection through the data pointer each proxy carries.
struct WaylandConnectionListeners {
  static constexpr wl_registry_listener registry{WaylandConnection::Global,
                                                 WaylandConnection::GlobalRemove};
  static constexpr wl_seat_listener seat{WaylandConnection::SeatCapabilities,
                                         WaylandConnection::SeatName};

  static void Keymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
    static_cast<WaylandConnection*>(data)->ReadKeymap(format, fd, size);
  }
  static void Enter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
  static void Leave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
  static void Key(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {
  }
  static void Modifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                        std::uint32_t, std::uint32_t) {}
  static void RepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
  static constexpr wl_keyboard_listener keyboard{Keymap, Enter, Leave, Key, Modifiers, RepeatInfo};

  static WaylandPointerHandler* Handler(void* data) {
    return static_cast<WaylandConnection*>(data)->pointerHandler_;
  }
  static void PointerEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                           wl_fixed_t x, wl_fixed_t y) {
    auto* self = static_cast<WaylandConnection*>(data);
    self->enterSerial_ = serial;
    self->cursorName_ = nullptr;
    if (auto* handler = Handler(data))
      handler->PointerEnter(surface, wl_fixed_to_double(x), wl_fixed_to_double(y), serial);
  }
  static void PointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface* surface) {
    if (auto* handler = Handler(data)) handler->PointerLeave(surface);
  }
  static void PointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    if (auto* handler = Handler(data))
      handler->PointerMotion(wl_fixed_to_double(x), wl_fixed_to_double(y));
  }
  static void PointerButton(void* data, wl_pointer*, std::uint32_t, std::uint32_t,
                            std::uint32_t button, std::uint32_t state) {
    if (auto* handler = Handler(data))
      handler->PointerButton(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
  }
  static void PointerAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
  static void PointerFrame(void*, wl_pointer*) {}
  static void PointerAxisSource(void*, wl_pointer*, std::uint32_t) {}
  static void PointerAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
  static void PointerAxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
  static constexpr wl_pointer_listener pointer{
      PointerEnter,        PointerLeave, PointerMotion,     PointerButton,
      PointerAxis,         PointerFrame, PointerAxisSource, PointerAxisStop,
      PointerAxisDiscrete, nullptr};  // from version 8; ours is 5

  static void TouchDown(void* data, wl_touch*, std::uint32_t, std::uint32_t, wl_surface* surface,
                        std::int32_t id, wl_fixed_t x, wl_fixed_t y) {
    auto* self = static_cast<WaylandConnection*>(data);
    if (self->finger_ >= 0) return;
    self->finger_ = id;
    if (auto* handler = Handler(data))
      handler->TouchDown(surface, wl_fixed_to_double(x), wl_fixed_to_double(y));
  }
  static void TouchUp(void* data, wl_touch*, std::uint32_t, std::uint32_t, std::int32_t id) {
    auto* self = static_cast<WaylandConnection*>(data);
    if (id != self->finger_) return;
    self->finger_ = -1;
    if (auto* handler = Handler(data)) handler->TouchUp();
  }
  static void TouchMotion(void* data, wl_touch*, std::uint32_t, std::int32_t id, wl_fixed_t x,
                          wl_fixed_t y) {
    auto* self = static_cast<WaylandConnection*>(data);
    if (id != self->finger_) return;
    if (auto* handler = Handler(data))
      handler->TouchMotion(wl_fixed_to_double(x), wl_fixed_to_double(y));
  }
  static void TouchFrame(void*, wl_touch*) {}
  static void TouchCancel(void* data, wl_touch*) {
    auto* self = static_cast<WaylandConnection*>(data);
    self->finger_ = -1;
    if (auto* handler = Handler(data)) handler->TouchCancel();
  }
  static void TouchShape(void*, wl_touch*, std::int32_t, wl_fixed_t, wl_fixed_t) {}
  static void TouchOrientation(void*, wl_touch*, std::int32_t, wl_fixed_t) {}
  static constexpr wl_touch_listener touch{TouchDown,   TouchUp,    TouchMotion,     TouchFrame,
                                           TouchCancel, TouchShape, TouchOrientation};

  static void OutputGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t,
                             std::int32_t, std::int32_t, const char*, const char*, std::int32_t) {}
  static void OutputMode(void* data, wl_output* output, std::uint32_t flags, std::int32_t width,
                         std::int32_t height, std::int32_t) {
    auto* connection = static_cast<WaylandConnection*>(data);
    if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
    if (WaylandOutput* found = OutputOf(connection->outputs_, output)) {
      found->width = width;
      found->height = height;
    }
  }
  static void OutputDone(void* data, wl_output*) {
    auto* connection = static_cast<WaylandConnection*>(data);
    if (connection->outputListener_) connection->outputListener_();
  }
  static void OutputScale(void* data, wl_output* output, std::int32_t factor) {
    auto* connection = static_cast<WaylandConnection*>(data);
    if (WaylandOutput* found = OutputOf(connection->outputs_, output))
      found->scale = std::max(1, factor);
  }
  // The names come from version 4; ours is 2.
  static constexpr wl_output_listener output{OutputGeometry, OutputMode, OutputDone,
                                             OutputScale,    nullptr,    nullptr};

  static void DescribedPosition(void*, zxdg_output_v1*, std::int32_t, std::int32_t) {}
  static void DescribedSize(void* data, zxdg_output_v1* described, std::int32_t width,
                            std::int32_t height) {
    auto* connection = static_cast<WaylandConnection*>(data);
    for (WaylandOutput& output : connection->outputs_) {
      if (output.described != described) continue;
      output.logicalWidth = width;
      output.logicalHeight = height;
    }
  }
  // From version 3 on the output's own done event ends a description instead.
  static void DescribedDone(void* data, zxdg_output_v1*) { OutputDone(data, nullptr); }
  static void DescribedName(void*, zxdg_output_v1*, const char*) {}
  static void DescribedDescription(void*, zxdg_output_v1*, const char*) {}
  static constexpr zxdg_output_v1_listener described{
      DescribedPosition, DescribedSize, DescribedDone, DescribedName, DescribedDescription};
  // A compositor that gets no answer takes the client for hung.
  static void Ping(void*, xdg_wm_base* base, std::uint32_t serial) {
    xdg_wm_base_pong(base, serial);
  }
  static constexpr xdg_wm_base_listener windowManager{Ping};
  static void DetailsDone(void* data, wl_callback* callback, std::uint32_t) {
    wl_callback_destroy(callback);
    static_cast<WaylandConnection*>(data)->details_ = nullptr;
  }
  static constexpr wl_callback_listener details{DetailsDone};
};

WaylandConnection::WaylandConnection() {
  const char* named = std::getenv("WAYLAND_DISPLAY");
  name_ = named != nullptr && *named != '\0' ? named : "wayland-0";
  // libwayland would print a message of its own, and on a line apart from ours.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (name_[0] != '/' && (runtime == nullptr || *runtime == '\0')) {
    throw std::runtime_error("XDG_RUNTIME_DIR is not set, so the Wayland compositor " + name_ +
                             " cannot be found");
  }
  display_ = wl_display_connect(nullptr);
  if (display_ == nullptr) {
    throw std::runtime_error("cannot connect to the Wayland compositor " + name_ + ": " +
                             std::strerror(errno));
  }
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &WaylandConnectionListeners::registry, this);
  // The globals first. The seat's capabilities and the outputs' scales they bring are asked for
  // at once and waited for only when the keyboard is about to be drawn (AwaitDetails): a second
  // copy never needs them, and the first reads its fonts' settings while they come. The keymap
  // of the keyboard the capabilities bring comes by itself (the compositor sends it without the
  // keyboard focus), long before the virtual keyboard is made once the keyboard is shown.
  Roundtrip();
  details_ = wl_display_sync(display_);
  wl_callback_add_listener(details_, &WaylandConnectionListeners::details, this);
  if (!Flush()) throw std::runtime_error(Failure());
}

WaylandConnection::~WaylandConnection() {
  if (details_ != nullptr) wl_callback_destroy(details_);
  if (cursorSurface_ != nullptr) wl_surface_destroy(cursorSurface_);
  if (cursorTheme_ != nullptr) wl_cursor_theme_destroy(cursorTheme_);
  if (keyboard_ != nullptr) wl_keyboard_destroy(keyboard_);
  if (pointer_ != nullptr) wl_pointer_destroy(pointer_);
  if (touch_ != nullptr) wl_touch_destroy(touch_);
  for (WaylandOutput& output : outputs_) {
    if (output.described != nullptr) zxdg_output_v1_destroy(output.described);
    wl_output_destroy(output.output);
  }
  if (outputDescriptions_ != nullptr) zxdg_output_manager_v1_destroy(outputDescriptions_);
  if (seat_ != nullptr) wl_seat_destroy(seat_);
  if (layerShell_ != nullptr) zwlr_layer_shell_v1_destroy(layerShell_);
  if (virtualKeyboards_ != nullptr) zwp_virtual_keyboard_manager_v1_destroy(virtualKeyboards_);
  if (fakeInput_ != nullptr) org_kde_kwin_fake_input_destroy(fakeInput_);
  if (plasmaShell_ != nullptr) org_kde_plasma_shell_destroy(plasmaShell_);
  if (windowManager_ != nullptr) xdg_wm_base_destroy(windowManager_);
  if (viewporter_ != nullptr) wp_viewporter_destroy(viewporter_);
  if (fractionalScales_ != nullptr) wp_fractional_scale_manager_v1_destroy(fractionalScales_);
  if (shm_ != nullptr) wl_shm_destroy(shm_);
  if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
  wl_registry_destroy(registry_);
  wl_display_flush(display_);
  wl_display_disconnect(display_);
}

void WaylandConnection::Global(void* data, wl_registry* registry, std::uint32_t name,
                               const char* interface, std::uint32_t version) {
  auto* self = static_cast<WaylandConnection*>(data);
  const std::string_view which = interface;
  if (which == wl_compositor_interface.name) {
    self->compositor_ = Bind<wl_compositor>(registry, name, wl_compositor_interface, version, 4);
  } else if (which == wl_shm_interface.name) {
    self->shm_ = Bind<wl_shm>(registry, name, wl_shm_interface, version, 1);
  } else if (which == wl_seat_interface.name && self->seat_ == nullptr) {
    // The first seat is the user's; compositors with several seats are rare and name none.
    self->seat_ = Bind<wl_seat>(registry, name, wl_seat_interface, version, 5);
    wl_seat_add_listener(self->seat_, &WaylandConnectionListeners::seat, self);
  } else if (which == wl_output_interface.name) {
    WaylandOutput output;
    output.output = Bind<wl_output>(registry, name, wl_output_interface, version, 2);
    output.name = name;
    self->outputs_.push_back(output);
    wl_output_add_listener(output.output, &WaylandConnectionListeners::output, self);
    self->Describe(self->outputs_.back());
  } else if (which == zwlr_layer_shell_v1_interface.name) {
    self->layerShell_ =
        Bind<zwlr_layer_shell_v1>(registry, name, zwlr_layer_shell_v1_interface, version, 4);
  } else if (which == zwp_virtual_keyboard_manager_v1_interface.name) {
    self->virtualKeyboards_ = Bind<zwp_virtual_keyboard_manager_v1>(
        registry, name, zwp_virtual_keyboard_manager_v1_interface, version, 1);
  } else if (which == org_kde_kwin_fake_input_interface.name && version >= 4) {
    self->fakeInput_ = Bind<org_kde_kwin_fake_input>(registry, name,
                                                     org_kde_kwin_fake_input_interface, version, 4);
  } else if (which == org_kde_plasma_shell_interface.name) {
    self->plasmaShell_ =
        Bind<org_kde_plasma_shell>(registry, name, org_kde_plasma_shell_interface, version, 5);
    self->plasmaShellVersion_ = std::min<std::uint32_t>(version, 5);
  } else if (which == xdg_wm_base_interface.name) {
    self->windowManager_ = Bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 1);
    xdg_wm_base_add_listener(self->windowManager_, &WaylandConnectionListeners::windowManager,
                             self);
  } else if (which == wp_viewporter_interface.name) {
    self->viewporter_ = Bind<wp_viewporter>(registry, name, wp_viewporter_interface, version, 1);
  } else if (which == wp_fractional_scale_manager_v1_interface.name) {
    self->fractionalScales_ = Bind<wp_fractional_scale_manager_v1>(
        registry, name, wp_fractional_scale_manager_v1_interface, version, 1);
  } else if (which == zxdg_output_manager_v1_interface.name) {
    self->outputDescriptions_ =
        Bind<zxdg_output_manager_v1>(registry, name, zxdg_output_manager_v1_interface, version, 2);
    for (WaylandOutput& output : self->outputs_) self->Describe(output);
  } else if (which == "gtk_shell1" || which == "gnome_shell") {
    self->gnomeShell_ = true;
  }
}

void WaylandConnection::GlobalRemove(void* data, wl_registry*, std::uint32_t name) {
  auto* self = static_cast<WaylandConnection*>(data);
  auto gone = std::find_if(self->outputs_.begin(), self->outputs_.end(),
                           [name](const WaylandOutput& output) { return output.name == name; });
  if (gone == self->outputs_.end()) return;
  if (gone->described != nullptr) zxdg_output_v1_destroy(gone->described);
  wl_output_destroy(gone->output);
  self->outputs_.erase(gone);
  if (self->outputListener_) self->outputListener_();
}

void WaylandConnection::Describe(WaylandOutput& output) {
  if (outputDescriptions_ == nullptr || output.described != nullptr) return;
  output.described = zxdg_output_manager_v1_get_xdg_output(outputDescriptions_, output.output);
  zxdg_output_v1_add_listener(output.described, &WaylandConnectionListeners::described, this);
}

void WaylandConnection::SeatCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
  auto* self = static_cast<WaylandConnection*>(data);
  const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (keyboard && self->keyboard_ == nullptr) {
    self->keyboard_ = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(self->keyboard_, &WaylandConnectionListeners::keyboard, self);
  } else if (!keyboard && self->keyboard_ != nullptr) {
    wl_keyboard_destroy(self->keyboard_);
    self->keyboard_ = nullptr;
  }
  const bool touch = (capabilities & WL_SEAT_CAPABILITY_TOUCH) != 0;
  if (touch && self->touch_ == nullptr) {
    self->touch_ = wl_seat_get_touch(seat);
    wl_touch_add_listener(self->touch_, &WaylandConnectionListeners::touch, self);
  } else if (!touch && self->touch_ != nullptr) {
    wl_touch_destroy(self->touch_);
    self->touch_ = nullptr;
    self->finger_ = -1;
  }
  if (pointer && self->pointer_ == nullptr) {
    self->pointer_ = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(self->pointer_, &WaylandConnectionListeners::pointer, self);
  } else if (!pointer && self->pointer_ != nullptr) {
    wl_pointer_destroy(self->pointer_);
    self->pointer_ = nullptr;
  }
}

void WaylandConnection::SeatName(void*, wl_seat*, const char*) {}

void WaylandConnection::ReadKeymap(std::uint32_t format, int fd, std::uint32_t size) {
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || size == 0) {
    close(fd);
    return;
  }
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (mapped == MAP_FAILED) return;
  // The text ends with its NUL, which the keymap request's size counts too.
  const char* text = static_cast<const char*>(mapped);
  std::string keymap(text, strnlen(text, size));
  munmap(mapped, size);
  if (keymap == seatKeymap_) return;
  seatKeymap_ = std::move(keymap);
  if (keymapListener_) keymapListener_();
}

void WaylandConnection::SetCursor(const char* name, int scale) {
  if (pointer_ == nullptr || compositor_ == nullptr) return;
  if (name == cursorName_) return;
  if (cursorTheme_ == nullptr || scale != cursorScale_) {
    if (cursorTheme_ != nullptr) wl_cursor_theme_destroy(cursorTheme_);
    const char* size = std::getenv("XCURSOR_SIZE");
    const int pixels = size != nullptr && std::atoi(size) > 0 ? std::atoi(size) : 24;
    // Without the named theme libwayland-cursor falls back to cursors of its own.
    cursorTheme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), pixels * scale, shm_);
    cursorScale_ = scale;
  }
  if (cursorTheme_ == nullptr) return;
  wl_cursor* cursor = wl_cursor_theme_get_cursor(cursorTheme_, name);
  if (cursor == nullptr) cursor = wl_cursor_theme_get_cursor(cursorTheme_, "left_ptr");
  if (cursor == nullptr || cursor->image_count == 0) return;
  wl_cursor_image* image = cursor->images[0];
  wl_buffer* buffer = wl_cursor_image_get_buffer(image);
  if (buffer == nullptr) return;
  if (cursorSurface_ == nullptr) cursorSurface_ = wl_compositor_create_surface(compositor_);
  wl_surface_set_buffer_scale(cursorSurface_, scale);
  wl_surface_attach(cursorSurface_, buffer, 0, 0);
  wl_surface_damage_buffer(cursorSurface_, 0, 0, static_cast<std::int32_t>(image->width),
                           static_cast<std::int32_t>(image->height));
  wl_surface_commit(cursorSurface_);
  wl_pointer_set_cursor(pointer_, enterSerial_, cursorSurface_,
                        static_cast<std::int32_t>(image->hotspot_x) / scale,
                        static_cast<std::int32_t>(image->hotspot_y) / scale);
  cursorName_ = name;
}

void WaylandConnection::Roundtrip() {
  if (wl_display_roundtrip(display_) < 0) throw std::runtime_error(Failure());
}

void WaylandConnection::AwaitDetails() {
  while (details_ != nullptr) {
    if (wl_display_dispatch(display_) < 0) throw std::runtime_error(Failure());
  }
}

bool WaylandConnection::Flush() {
  while (wl_display_flush(display_) < 0) {
    if (errno != EAGAIN) return false;
    pollfd writable{wl_display_get_fd(display_), POLLOUT, 0};
    poll(&writable, 1, -1);
  }
  return true;
}

bool WaylandConnection::DispatchReady() {
  if (wl_display_prepare_read(display_) == 0) {
    if (wl_display_read_events(display_) < 0) return false;
  }
  return wl_display_dispatch_pending(display_) >= 0;
}

void WaylandConnection::PrepareToSleep() {
  while (wl_display_prepare_read(display_) != 0) wl_display_dispatch_pending(display_);
  wl_display_cancel_read(display_);
}

std::string WaylandConnection::Failure() const {
  const int error = wl_display_get_error(display_);
  if (error == EPROTO) {
    const wl_interface* interface = nullptr;
    std::uint32_t id = 0;
    const std::uint32_t code = wl_display_get_protocol_error(display_, &interface, &id);
    return "the Wayland compositor " + name_ + " ended the connection for a protocol error (" +
           (interface != nullptr ? interface->name : "unknown interface") + " error " +
           std::to_string(code) + ")";
  }
  if (error == 0 || error == EPIPE || error == ECONNRESET) {
    return "the connection to the Wayland compositor " + name_ + " was lost";
  }
  return "the connection to the Wayland compositor " + name_ + " failed: " + std::strerror(error);
}
