// The Linux program's choice of layer, made once at start: Wayland where the session's
// compositor lets a client show above the windows and type, else X11, as before. The choice can
// be forced, for tests and for users who want the keyboard under XWayland anyway.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/wayland/wayland_main.h"
#include "platform/x11/x11_main.h"

namespace {

const char kOverride[] = "ONSCREEN_KEYBOARD_PLATFORM";

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

int main() {
  const char* forced = std::getenv(kOverride);
  const std::string choice = forced != nullptr ? forced : "";
  if (choice == "x11") return X11Main();
  if (choice == "wayland") return WaylandMain();
  if (!choice.empty()) {
    std::fprintf(stderr, "onscreen-keyboard: %s must be \"wayland\" or \"x11\", not \"%s\"\n",
                 kOverride, choice.c_str());
    return 1;
  }
  if (IsSet("WAYLAND_DISPLAY")) {
    std::string unavailable;
    if (const std::optional<int> status = WaylandMainIfAvailable(unavailable)) return *status;
    if (!IsSet("DISPLAY")) {
      std::fprintf(stderr, "onscreen-keyboard: %s\n", unavailable.c_str());
      return 1;
    }
    // Said once, so that a user who sees the keyboard type into X11 windows only knows why.
    std::fprintf(stderr,
                 "onscreen-keyboard: %s; typing into X11 applications only, through "
                 "XWayland\n",
                 unavailable.c_str());
  }
  return X11Main();
}
