// Gives a headless wlroots seat a pointer: a compositor started without input devices sends the
// pointer commands of its own IPC (sway's `seat - cursor`) to no client until the seat has one.
// It lasts until this program is ended, and sends what its standard input asks, one request a
// line: "move DX DY" (relative, as a mouse moves), "at X Y W H" (to X, Y of a W x H output
// layout, as a touch screen or a tablet places it), "press" and "release" (the left button),
// "click X Y W H" (at, press and release in one request, as a touch screen taps), each answered
// "done T" once the compositor has it, T the monotonic clock in microseconds just before it
// was sent.
// sway's own `seat - cursor move` moves the cursor without telling a layer surface under a held
// button, so a drag is made here, as a real mouse would make it; compositors without a command
// for the seat's pointer are clicked through here alone.
// Where there is no virtual pointer (KWin), the same requests go through KWin's fake input,
// which KWin grants only to a program its desktop entry names: there "at" places the pointer in
// the compositor's logical coordinates, which W and H then do not scale.
#include <fake-input-client.h>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <wayland-client.h>
#include <wlr-virtual-pointer-unstable-v1-client.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

wl_seat* seat = nullptr;
zwlr_virtual_pointer_manager_v1* manager = nullptr;
org_kde_kwin_fake_input* fake = nullptr;
volatile std::sig_atomic_t stop = 0;

void Global(void*, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
  const std::string which = interface;
  if (which == wl_seat_interface.name && seat == nullptr) {
    seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (which == zwlr_virtual_pointer_manager_v1_interface.name) {
    manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  } else if (which == org_kde_kwin_fake_input_interface.name && version >= 3) {
    // Version 3 brings the absolute motion a touch screen's tap needs.
    fake = static_cast<org_kde_kwin_fake_input*>(
        wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 3));
  }
}

void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistry{Global, GlobalRemove};

// The pointer's requests through whichever of the two protocols the compositor offers.
class Pointer {
 public:
  Pointer() {
    if (manager != nullptr) {
      virtual_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
    } else {
      org_kde_kwin_fake_input_authenticate(fake, "wayland seat pointer",
                                           "clicks for the end-to-end tests");
    }
  }
  ~Pointer() {
    if (virtual_ != nullptr) zwlr_virtual_pointer_v1_destroy(virtual_);
    if (fake != nullptr) org_kde_kwin_fake_input_destroy(fake);
  }
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;

  void Move(double dx, double dy) {
    if (virtual_ != nullptr) {
      zwlr_virtual_pointer_v1_motion(virtual_, time_, wl_fixed_from_double(dx),
                                     wl_fixed_from_double(dy));
    } else {
      org_kde_kwin_fake_input_pointer_motion(fake, wl_fixed_from_double(dx),
                                             wl_fixed_from_double(dy));
    }
  }
  void At(unsigned x, unsigned y, unsigned width, unsigned height) {
    if (virtual_ != nullptr) {
      zwlr_virtual_pointer_v1_motion_absolute(virtual_, time_, x, y, width, height);
    } else {
      org_kde_kwin_fake_input_pointer_motion_absolute(fake, wl_fixed_from_int(int(x)),
                                                      wl_fixed_from_int(int(y)));
    }
  }
  void Button(bool pressed) {
    const auto state = pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED;
    if (virtual_ != nullptr) {
      zwlr_virtual_pointer_v1_button(virtual_, time_, BTN_LEFT, state);
    } else {
      org_kde_kwin_fake_input_button(fake, BTN_LEFT, state);
    }
  }

  // Ends what goes together, as one event. Fake input has no frames: each of its requests is
  // an event of its own.
  void Frame() {
    if (virtual_ != nullptr) zwlr_virtual_pointer_v1_frame(virtual_);
    time_ += 5;
  }

 private:
  zwlr_virtual_pointer_v1* virtual_ = nullptr;
  std::uint32_t time_ = 0;
};

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "wayland seat pointer: no compositor\n");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, nullptr);
  wl_display_roundtrip(display);
  if (manager == nullptr && fake == nullptr) {
    std::fprintf(stderr,
                 "wayland seat pointer: the compositor offers neither a virtual pointer nor fake "
                 "input\n");
    return 1;
  }
  int status = 0;
  {
    Pointer pointer;
    wl_display_roundtrip(display);
    std::printf("ready\n");
    std::fflush(stdout);
    std::signal(SIGTERM, [](int) { stop = 1; });
    char line[128];
    while (!stop) {
      wl_display_flush(display);
      pollfd sources[] = {{wl_display_get_fd(display), POLLIN, 0}, {0, POLLIN, 0}};
      if (poll(sources, 2, -1) < 0) continue;
      if ((sources[0].revents & POLLIN) != 0 && wl_display_dispatch(display) < 0) break;
      if ((sources[1].revents & (POLLIN | POLLHUP)) == 0) continue;
      if (std::fgets(line, sizeof line, stdin) == nullptr) {
        // Standard input closed: go on until ended, in a wait a signal ends (libwayland's
        // goes back to waiting).
        while (!stop) {
          pollfd source{wl_display_get_fd(display), POLLIN, 0};
          if (poll(&source, 1, -1) > 0 && wl_display_dispatch(display) < 0) break;
        }
        break;
      }
      double dx = 0;
      double dy = 0;
      unsigned x = 0;
      unsigned y = 0;
      unsigned width = 0;
      unsigned height = 0;
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      if (std::sscanf(line, "move %lf %lf", &dx, &dy) == 2) {
        pointer.Move(dx, dy);
      } else if (std::sscanf(line, "at %u %u %u %u", &x, &y, &width, &height) == 4) {
        pointer.At(x, y, width, height);
      } else if (std::sscanf(line, "click %u %u %u %u", &x, &y, &width, &height) == 4) {
        pointer.At(x, y, width, height);
        pointer.Button(true);
        pointer.Frame();
        pointer.Button(false);
      } else if (std::strncmp(line, "press", 5) == 0 || std::strncmp(line, "release", 7) == 0) {
        pointer.Button(line[0] == 'p');
      } else {
        continue;
      }
      pointer.Frame();
      if (wl_display_roundtrip(display) < 0) {
        status = 1;
        break;
      }
      std::printf("done %lld\n", now.tv_sec * 1000000LL + now.tv_nsec / 1000);
      std::fflush(stdout);
    }
  }
  wl_display_disconnect(display);
  return status;
}
