// The Wayland program's entry: the connection, the check that the compositor can show and type,
// and the application on this layer's services.
#include "platform/wayland/wayland_main.h"

#include <sys/prctl.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "keyboard/program_entry.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_host.h"
#include "platform/wayland/wayland_input_services.h"
#include "platform/wayland/wayland_window_services.h"
#include "toolkit/application.h"

namespace {

std::string Missing(const WaylandConnection& connection) {
  const std::string at = "the Wayland compositor " + connection.name();
  if (connection.virtualKeyboards() == nullptr && connection.fakeInput() == nullptr) {
    if (connection.IsGnome()) {
      return at +
             " is GNOME's, which lets no client type (it offers neither "
             "zwp_virtual_keyboard_manager_v1 nor org_kde_kwin_fake_input)";
    }
    return at +
           " offers no way for a client to type (neither zwp_virtual_keyboard_manager_v1 "
           "nor org_kde_kwin_fake_input)";
  }
  if (connection.layerShell() == nullptr && !connection.OffersPlasmaShell()) {
    return at +
           " offers neither zwlr_layer_shell_v1 nor org_kde_plasma_shell to show the keyboard "
           "above the windows";
  }
  if (connection.seat() == nullptr || connection.compositor() == nullptr ||
      connection.shm() == nullptr) {
    return at + " offers no seat, compositor or shared-memory buffers";
  }
  return "";
}

int Run(WaylandConnection& connection) {
  WaylandInputServices input(connection);
  WaylandWindowServices windows(connection.name());
  WaylandHost host(connection, input, windows);
  TApplication application(host, windows, input);
  return ProgramEntry(application);
}

// The status of the keyboard run, or nothing with `unavailable` saying why it was not.
std::optional<int> RunIfAvailable(std::string& unavailable) {
  std::unique_ptr<WaylandConnection> connection;
  try {
    connection = std::make_unique<WaylandConnection>();
    // No other process of the user's may read the keyboard's memory, which holds what is typed.
    // Only now: KWin finds which program a client is, to grant it fake input, through the
    // client's /proc/PID/exe, which an undumpable process hides from its own user; it has read
    // it once the connection's first round trip is back.
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    unavailable = Missing(*connection);
  } catch (const std::exception& error) {
    unavailable = error.what();
  }
  if (!unavailable.empty()) return std::nullopt;
  try {
    return Run(*connection);
  } catch (const std::exception& error) {
    // Before the application object exists there is no report but this one.
    std::fprintf(stderr, "onscreen-keyboard: %s\n", error.what());
    return 1;
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int onscreen_keyboard_wayland_main(
    char* unavailable, size_t size) {
  // No exception may leave the module: the program's own runtime could not catch it.
  std::string why;
  try {
    if (const std::optional<int> status = RunIfAvailable(why)) return *status;
  } catch (...) {
    why = "the Wayland layer failed before it could start";
  }
  if (size > 0) std::snprintf(unavailable, size, "%s", why.c_str());
  return kWaylandUnavailable;
}
