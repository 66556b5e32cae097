// An overlay-layer surface of one flat colour, the kind a panel or another keyboard puts above
// the windows: it lasts until ended, and prints "shown" once the compositor has its picture.
//   wayland_layer_cover LEFT TOP WIDTH HEIGHT
// Placed by its margins from the output's top-left corner, it never takes the keyboard focus.
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wlr-layer-shell-unstable-v1-client.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Magenta: a colour the keyboard never draws.
constexpr std::uint32_t kColour = 0xFFFF00FF;

wl_compositor* compositor = nullptr;
wl_shm* shm = nullptr;
zwlr_layer_shell_v1* layers = nullptr;
volatile std::sig_atomic_t stop = 0;
bool shown = false;
wl_surface* surface = nullptr;
wl_buffer* buffer = nullptr;

void Global(void*, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
  const std::string which = interface;
  if (which == wl_compositor_interface.name) {
    compositor =
        static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  } else if (which == wl_shm_interface.name) {
    shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (which == zwlr_layer_shell_v1_interface.name) {
    layers = static_cast<zwlr_layer_shell_v1*>(
        wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, 1));
  }
}

void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistry{Global, GlobalRemove};

wl_buffer* FlatBuffer(int width, int height) {
  const int stride = width * 4;
  const int size = stride * height;
  const int fd = memfd_create("cover", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, size) != 0) return nullptr;
  void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) return nullptr;
  for (int i = 0; i < width * height; ++i) static_cast<std::uint32_t*>(pixels)[i] = kColour;
  munmap(pixels, size);
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
  wl_buffer* made =
      wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  return made;
}

void Configure(void*, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t,
               std::uint32_t) {
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  if (shown) return;
  shown = true;
  wl_surface_attach(surface, buffer, 0, 0);
  wl_surface_damage_buffer(surface, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(surface);
}

void Closed(void*, zwlr_layer_surface_v1*) {
  stop = 1;
}

constexpr zwlr_layer_surface_v1_listener kLayer{Configure, Closed};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: wayland_layer_cover LEFT TOP WIDTH HEIGHT\n");
    return 2;
  }
  const int left = std::atoi(argv[1]);
  const int top = std::atoi(argv[2]);
  const int width = std::atoi(argv[3]);
  const int height = std::atoi(argv[4]);
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "wayland layer cover: no compositor\n");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, nullptr);
  wl_display_roundtrip(display);
  if (compositor == nullptr || shm == nullptr || layers == nullptr) {
    std::fprintf(stderr, "wayland layer cover: the compositor offers no layer-shell\n");
    return 1;
  }
  buffer = FlatBuffer(width, height);
  if (buffer == nullptr) return 1;
  surface = wl_compositor_create_surface(compositor);
  zwlr_layer_surface_v1* layer = zwlr_layer_shell_v1_get_layer_surface(
      layers, surface, nullptr, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "cover");
  zwlr_layer_surface_v1_set_size(layer, width, height);
  zwlr_layer_surface_v1_set_anchor(
      layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
  zwlr_layer_surface_v1_set_exclusive_zone(layer, -1);
  zwlr_layer_surface_v1_set_margin(layer, top, 0, 0, left);
  zwlr_layer_surface_v1_add_listener(layer, &kLayer, nullptr);
  wl_surface_commit(surface);
  while (!shown && wl_display_dispatch(display) >= 0) {
  }
  wl_display_roundtrip(display);
  std::printf("shown\n");
  std::fflush(stdout);
  std::signal(SIGTERM, [](int) { stop = 1; });
  while (!stop) {
    wl_display_flush(display);
    pollfd source{wl_display_get_fd(display), POLLIN, 0};
    if (poll(&source, 1, -1) > 0 && wl_display_dispatch(display) < 0) break;
  }
  zwlr_layer_surface_v1_destroy(layer);
  wl_surface_destroy(surface);
  wl_buffer_destroy(buffer);
  wl_display_disconnect(display);
  return 0;
}
