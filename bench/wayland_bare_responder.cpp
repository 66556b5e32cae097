// The floor under the keyboard's clicks on Wayland: a bare layer-shell surface, never taking the
// keyboard, that answers each release of the left button over it with one tap of the "e" key
// through a virtual keyboard of the default keymap. Nothing else happens between the click and
// the key.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <virtual-keyboard-unstable-v1-client.h>
#include <wayland-client.h>
#include <wlr-layer-shell-unstable-v1-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/wayland/wayland_painter.h"

namespace {

constexpr int kWidth = 100;
constexpr int kHeight = 60;

struct Responder {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  zwlr_layer_shell_v1* layers = nullptr;
  zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
  zwp_virtual_keyboard_v1* keyboard = nullptr;
  wl_surface* surface = nullptr;
  WaylandCanvas* canvas = nullptr;
  WaylandBuffers* buffers = nullptr;
  bool over = false;
  std::uint32_t time = 0;
};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
  auto& r = *static_cast<Responder*>(data);
  const std::string which = interface;
  if (which == wl_compositor_interface.name) {
    r.compositor =
        static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  } else if (which == wl_shm_interface.name) {
    r.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (which == wl_seat_interface.name && r.seat == nullptr) {
    r.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 5));
  } else if (which == zwlr_layer_shell_v1_interface.name) {
    r.layers = static_cast<zwlr_layer_shell_v1*>(
        wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, 1));
  } else if (which == zwp_virtual_keyboard_manager_v1_interface.name) {
    r.keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
  }
}

void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistry{Global, GlobalRemove};

void Enter(void* data, wl_pointer*, std::uint32_t, wl_surface* surface, wl_fixed_t, wl_fixed_t) {
  auto& r = *static_cast<Responder*>(data);
  r.over = surface == r.surface;
}

void Leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
  static_cast<Responder*>(data)->over = false;
}

void Motion(void*, wl_pointer*, std::uint32_t, wl_fixed_t, wl_fixed_t) {}

void Button(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
            std::uint32_t state) {
  auto& r = *static_cast<Responder*>(data);
  if (!r.over || button != BTN_LEFT || state != WL_POINTER_BUTTON_STATE_RELEASED) return;
  zwp_virtual_keyboard_v1_key(r.keyboard, ++r.time, KEY_E, WL_KEYBOARD_KEY_STATE_PRESSED);
  zwp_virtual_keyboard_v1_key(r.keyboard, ++r.time, KEY_E, WL_KEYBOARD_KEY_STATE_RELEASED);
}

void Axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
void Frame(void*, wl_pointer*) {}
void AxisSource(void*, wl_pointer*, std::uint32_t) {}
void AxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void AxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}

// Bound at version 5: the events of later versions never come.
constexpr wl_pointer_listener kPointer{Enter, Leave,      Motion,   Button,       Axis,
                                       Frame, AxisSource, AxisStop, AxisDiscrete, nullptr};

void Configure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t,
               std::uint32_t) {
  auto& r = *static_cast<Responder*>(data);
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  r.canvas->Fill({0, 0, kWidth, kHeight}, 0x808080);
  r.buffers->Damage({0, 0, kWidth, kHeight});
  if (wl_buffer* buffer = r.buffers->Next(*r.canvas)) {
    wl_surface_attach(r.surface, buffer, 0, 0);
    wl_surface_damage_buffer(r.surface, 0, 0, kWidth, kHeight);
  }
  wl_surface_commit(r.surface);
}

void Closed(void*, zwlr_layer_surface_v1*) {}

constexpr zwlr_layer_surface_v1_listener kLayer{Configure, Closed};

}  // namespace

// wayland_bare_responder LEFT TOP: the surface's place from the output's corner.
int main(int argc, char** argv) {
  const int left = argc > 2 ? std::atoi(argv[1]) : 0;
  const int top = argc > 2 ? std::atoi(argv[2]) : 0;
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot connect to the compositor\n");
    return 1;
  }
  Responder r;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, &r);
  wl_display_roundtrip(display);
  if (r.compositor == nullptr || r.shm == nullptr || r.seat == nullptr || r.layers == nullptr ||
      r.keyboards == nullptr) {
    std::fprintf(stderr, "the compositor lacks what the responder needs\n");
    return 1;
  }
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_keymap* keymap = xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
  char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  const std::size_t size = std::strlen(text) + 1;
  const int fd = memfd_create("keymap", MFD_CLOEXEC);
  if (fd < 0 || write(fd, text, size) != static_cast<ssize_t>(size)) return 1;
  r.keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(r.keyboards, r.seat);
  zwp_virtual_keyboard_v1_keymap(r.keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                 static_cast<std::uint32_t>(size));
  close(fd);

  WaylandCanvas canvas(kWidth, kHeight, 1.0);
  WaylandBuffers buffers(r.shm, kWidth, kHeight);
  r.canvas = &canvas;
  r.buffers = &buffers;
  wl_pointer* pointer = wl_seat_get_pointer(r.seat);
  wl_pointer_add_listener(pointer, &kPointer, &r);
  r.surface = wl_compositor_create_surface(r.compositor);
  zwlr_layer_surface_v1* layer = zwlr_layer_shell_v1_get_layer_surface(
      r.layers, r.surface, nullptr, ZWLR_LAYER_SHELL_V1_LAYER_TOP, "responder");
  zwlr_layer_surface_v1_set_size(layer, kWidth, kHeight);
  zwlr_layer_surface_v1_set_anchor(
      layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
  zwlr_layer_surface_v1_set_exclusive_zone(layer, -1);
  zwlr_layer_surface_v1_set_margin(layer, top, 0, 0, left);
  zwlr_layer_surface_v1_set_keyboard_interactivity(
      layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
  zwlr_layer_surface_v1_add_listener(layer, &kLayer, &r);
  wl_surface_commit(r.surface);
  std::printf("ready\n");
  std::fflush(stdout);
  while (wl_display_dispatch(display) >= 0) {
  }
  return 0;
}
