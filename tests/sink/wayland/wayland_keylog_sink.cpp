// A Wayland window that logs every keyboard event it receives, for the end-to-end tests: the
// focus it gains and loses, each key with the keysym and text the seat's keymap gives it, and
// each modifier state. A test reads the log to see what arrived. Given `fullscreen` after its
// title, it asks to be shown full screen, for compositors no test can tell to do that.
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xdg-shell-client.h>
#include <xkbcommon/xkbcommon.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

struct Sink {
  FILE* log = nullptr;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  xdg_wm_base* wmBase = nullptr;
  wl_keyboard* keyboard = nullptr;
  wl_surface* surface = nullptr;
  xdg_surface* xdgSurface = nullptr;
  xdg_toplevel* toplevel = nullptr;
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_keymap* keymap = nullptr;
  xkb_state* state = nullptr;
  int width = 640;
  int height = 400;
  bool closed = false;
};

volatile std::sig_atomic_t stop = 0;

void Line(Sink& sink, const std::string& text) {
  std::fprintf(sink.log, "%s\n", text.c_str());
  std::fflush(sink.log);
}

void Keymap(void* data, wl_keyboard*, std::uint32_t, int fd, std::uint32_t size) {
  auto& sink = *static_cast<Sink*>(data);
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (mapped == MAP_FAILED) return;
  xkb_keymap* keymap =
      xkb_keymap_new_from_string(sink.context, static_cast<const char*>(mapped),
                                 XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(mapped, size);
  if (keymap == nullptr) return;
  if (sink.state != nullptr) xkb_state_unref(sink.state);
  if (sink.keymap != nullptr) xkb_keymap_unref(sink.keymap);
  sink.keymap = keymap;
  sink.state = xkb_state_new(keymap);
  Line(sink, "keymap");
}

void Enter(void* data, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {
  Line(*static_cast<Sink*>(data), "enter");
}

void Leave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
  Line(*static_cast<Sink*>(data), "leave");
}

std::string Active(Sink& sink) {
  std::string names;
  for (const char* name : {XKB_MOD_NAME_SHIFT, XKB_MOD_NAME_CTRL, XKB_MOD_NAME_ALT,
                           XKB_MOD_NAME_CAPS, XKB_MOD_NAME_NUM, XKB_MOD_NAME_LOGO, "Mod5"}) {
    if (xkb_state_mod_name_is_active(sink.state, name, XKB_STATE_MODS_EFFECTIVE) > 0) {
      names += names.empty() ? "" : ",";
      names += name;
    }
  }
  return names.empty() ? "-" : names;
}

void Key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
         std::uint32_t pressed) {
  auto& sink = *static_cast<Sink*>(data);
  if (sink.state == nullptr) return;
  const xkb_keycode_t code = key + 8;
  const xkb_keysym_t keysym = xkb_state_key_get_one_sym(sink.state, code);
  char name[64] = "-";
  if (keysym != XKB_KEY_NoSymbol) xkb_keysym_get_name(keysym, name, sizeof name);
  char text[64] = {};
  xkb_state_key_get_utf8(sink.state, code, text, sizeof text);
  std::string hex;
  for (const char* c = text; *c != '\0'; ++c) {
    char byte[3];
    std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(*c));
    hex += byte;
  }
  // When it arrived, in microseconds of the monotonic clock, for the benchmarks.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long micros = now.tv_sec * 1000000LL + now.tv_nsec / 1000;
  char line[256];
  std::snprintf(line, sizeof line, "%s key=%u keysym=0x%x name=%s mods=%s text=%s t=%lld",
                pressed ? "press" : "release", key, keysym, name, Active(sink).c_str(),
                hex.empty() ? "-" : hex.c_str(), micros);
  Line(sink, line);
}

void Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
               std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
  auto& sink = *static_cast<Sink*>(data);
  if (sink.state == nullptr) return;
  xkb_state_update_mask(sink.state, depressed, latched, locked, 0, 0, group);
  char line[128];
  std::snprintf(line, sizeof line, "modifiers depressed=0x%x latched=0x%x locked=0x%x mods=%s",
                depressed, latched, locked, Active(sink).c_str());
  Line(sink, line);
}

void RepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

constexpr wl_keyboard_listener kKeyboard{Keymap, Enter, Leave, Key, Modifiers, RepeatInfo};

void Capabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
  auto& sink = *static_cast<Sink*>(data);
  const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (keyboard && sink.keyboard == nullptr) {
    sink.keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(sink.keyboard, &kKeyboard, &sink);
  } else if (!keyboard && sink.keyboard != nullptr) {
    // A seat whose only keyboards were virtual ones has none once their clients are gone.
    wl_keyboard_release(sink.keyboard);
    sink.keyboard = nullptr;
    Line(sink, "no-keyboard");
  }
}

void SeatName(void*, wl_seat*, const char*) {}

constexpr wl_seat_listener kSeat{Capabilities, SeatName};

void Ping(void*, xdg_wm_base* base, std::uint32_t serial) {
  xdg_wm_base_pong(base, serial);
}

constexpr xdg_wm_base_listener kWmBase{Ping};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
  auto& sink = *static_cast<Sink*>(data);
  const std::string which = interface;
  if (which == wl_compositor_interface.name) {
    sink.compositor =
        static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  } else if (which == wl_shm_interface.name) {
    sink.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (which == wl_seat_interface.name && sink.seat == nullptr) {
    sink.seat = static_cast<wl_seat*>(
        wl_registry_bind(registry, name, &wl_seat_interface, version < 5 ? version : 5));
    wl_seat_add_listener(sink.seat, &kSeat, &sink);
  } else if (which == xdg_wm_base_interface.name) {
    sink.wmBase =
        static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    xdg_wm_base_add_listener(sink.wmBase, &kWmBase, &sink);
  }
}

void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistry{Global, GlobalRemove};

// A plain light buffer of the size asked for.
void Draw(Sink& sink) {
  const int stride = sink.width * 4;
  const int size = stride * sink.height;
  const int fd = memfd_create("sink", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, size) != 0) return;
  void* pixels =
      mmap(nullptr, static_cast<std::size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels != MAP_FAILED) {
    auto* words = static_cast<std::uint32_t*>(pixels);
    for (int i = 0; i < sink.width * sink.height; ++i) words[i] = 0xFFFAFAF0;
    munmap(pixels, static_cast<std::size_t>(size));
  }
  wl_shm_pool* pool = wl_shm_create_pool(sink.shm, fd, size);
  wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, sink.width, sink.height, stride, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  wl_surface_attach(sink.surface, buffer, 0, 0);
  wl_surface_damage_buffer(sink.surface, 0, 0, sink.width, sink.height);
  wl_surface_commit(sink.surface);
  wl_buffer_destroy(buffer);
}

void SurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
  auto& sink = *static_cast<Sink*>(data);
  xdg_surface_ack_configure(surface, serial);
  Draw(sink);
}

constexpr xdg_surface_listener kXdgSurface{SurfaceConfigure};

void ToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height,
                       wl_array*) {
  auto& sink = *static_cast<Sink*>(data);
  if (width > 0) sink.width = width;
  if (height > 0) sink.height = height;
}

void ToplevelClose(void* data, xdg_toplevel*) {
  static_cast<Sink*>(data)->closed = true;
}

// Bound at version 1: the events of later versions never come.
constexpr xdg_toplevel_listener kToplevel{ToplevelConfigure, ToplevelClose, nullptr, nullptr};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s LOGFILE [TITLE [fullscreen]]\n", argv[0]);
    return 2;
  }
  Sink sink;
  sink.log = std::fopen(argv[1], "a");
  if (sink.log == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "wayland keylog sink: no compositor\n");
    return 1;
  }
  std::signal(SIGTERM, [](int) { stop = 1; });
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, &sink);
  wl_display_roundtrip(display);
  if (sink.compositor == nullptr || sink.shm == nullptr || sink.wmBase == nullptr) {
    std::fprintf(stderr, "wayland keylog sink: the compositor lacks xdg-shell or wl_shm\n");
    return 1;
  }
  sink.surface = wl_compositor_create_surface(sink.compositor);
  sink.xdgSurface = xdg_wm_base_get_xdg_surface(sink.wmBase, sink.surface);
  xdg_surface_add_listener(sink.xdgSurface, &kXdgSurface, &sink);
  sink.toplevel = xdg_surface_get_toplevel(sink.xdgSurface);
  xdg_toplevel_add_listener(sink.toplevel, &kToplevel, &sink);
  xdg_toplevel_set_title(sink.toplevel, argc > 2 ? argv[2] : "wayland keylog sink");
  xdg_toplevel_set_app_id(sink.toplevel, "wayland-keylog-sink");
  if (argc > 3 && std::strcmp(argv[3], "fullscreen") == 0)
    xdg_toplevel_set_fullscreen(sink.toplevel, nullptr);
  wl_surface_commit(sink.surface);
  Line(sink, "ready");
  // Its own wait, which a signal ends: libwayland's goes back to waiting.
  while (!stop && !sink.closed) {
    wl_display_flush(display);
    pollfd source{wl_display_get_fd(display), POLLIN, 0};
    if (poll(&source, 1, -1) > 0 && wl_display_dispatch(display) < 0) break;
  }
  wl_display_disconnect(display);
  std::fclose(sink.log);
  return 0;
}
