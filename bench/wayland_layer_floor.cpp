// The floor under the keyboard's start on Wayland: what any keyboard surface with text must pay
// and nothing more. A bare layer-shell surface of the keyboard's size, never taking the
// keyboard, opens the form's font and on its first configure fills one shared-memory buffer and
// draws the keyboard's legends in a few lines (the same glyphs, through the same painter), then
// commits it.
//   wayland_layer_floor            the surface, until it is ended
//   wayland_layer_floor --second   what a second start must pay: a connection and one round
//                                  trip to the compositor, then the end
#include <wayland-client.h>
#include <wlr-layer-shell-unstable-v1-client.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/floor_glyphs.h"
#include "platform/wayland/wayland_painter.h"

namespace {

constexpr int kWidth = 603;
constexpr int kHeight = 201;

struct Floor {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  zwlr_layer_shell_v1* layers = nullptr;
  wl_surface* surface = nullptr;
  bool painted = false;
};

// Ended by a signal's default action; the compositor closing the surface ends it too.
bool stop = false;

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
  auto& floor = *static_cast<Floor*>(data);
  const std::string which = interface;
  if (which == wl_compositor_interface.name) {
    floor.compositor =
        static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  } else if (which == wl_shm_interface.name) {
    floor.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (which == zwlr_layer_shell_v1_interface.name) {
    floor.layers = static_cast<zwlr_layer_shell_v1*>(
        wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, 1));
  }
}

void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistry{Global, GlobalRemove};

}  // namespace

int main(int argc, char** argv) {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot connect to the compositor\n");
    return 1;
  }
  Floor floor;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, &floor);
  wl_display_roundtrip(display);
  if (argc > 1 && std::strcmp(argv[1], "--second") == 0) {
    wl_display_disconnect(display);
    return 0;
  }
  if (floor.compositor == nullptr || floor.shm == nullptr || floor.layers == nullptr) {
    std::fprintf(stderr, "the compositor lacks wl_shm or layer-shell\n");
    return 1;
  }
  FT_Library library = nullptr;
  FT_Init_FreeType(&library);
  WaylandFont font(library, "MS Sans Serif", 11, false, false);
  WaylandCanvas canvas(kWidth, kHeight, 1.0);
  WaylandBuffers buffers(floor.shm, kWidth, kHeight);

  floor.surface = wl_compositor_create_surface(floor.compositor);
  zwlr_layer_surface_v1* layer = zwlr_layer_shell_v1_get_layer_surface(
      floor.layers, floor.surface, nullptr, ZWLR_LAYER_SHELL_V1_LAYER_TOP, "floor");
  zwlr_layer_surface_v1_set_size(layer, kWidth, kHeight);
  zwlr_layer_surface_v1_set_anchor(
      layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
  zwlr_layer_surface_v1_set_keyboard_interactivity(
      layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
  struct Paint {
    Floor* floor;
    WaylandFont* font;
    WaylandCanvas* canvas;
    WaylandBuffers* buffers;
  } paint{&floor, &font, &canvas, &buffers};
  static constexpr zwlr_layer_surface_v1_listener listener{
      [](void* data, zwlr_layer_surface_v1* surface, std::uint32_t serial, std::uint32_t,
         std::uint32_t) {
        auto& p = *static_cast<Paint*>(data);
        zwlr_layer_surface_v1_ack_configure(surface, serial);
        if (p.floor->painted) return;
        p.floor->painted = true;
        p.canvas->Fill({0, 0, kWidth, kHeight}, 0x0078D7);
        int y = 30;
        for (const char* line : kFloorLines) {
          p.canvas->Text(*p.font, line, {4, y, kWidth - 8, 20}, 0x000000, false);
          y += 25;
        }
        p.buffers->Damage({0, 0, kWidth, kHeight});
        wl_surface_attach(p.floor->surface, p.buffers->Next(*p.canvas), 0, 0);
        wl_surface_damage_buffer(p.floor->surface, 0, 0, kWidth, kHeight);
        wl_surface_commit(p.floor->surface);
      },
      [](void*, zwlr_layer_surface_v1*) { stop = true; }};
  zwlr_layer_surface_v1_add_listener(layer, &listener, &paint);
  wl_surface_commit(floor.surface);
  while (!stop && wl_display_dispatch(display) >= 0) {
  }
  zwlr_layer_surface_v1_destroy(layer);
  wl_surface_destroy(floor.surface);
  wl_display_disconnect(display);
  return 0;
}
