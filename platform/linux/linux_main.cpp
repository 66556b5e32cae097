// The Linux program's choice of layer, made once at start: Wayland where the session's
// compositor lets a client show above the windows and type, else X11, as before. The choice can
// be forced, for tests and for users who want the keyboard under XWayland anyway.
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/wayland_module.h"
#include "platform/x11/x11_main.h"

namespace {

const char kOverride[] = "ONSCREEN_KEYBOARD_PLATFORM";

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Started with stdin, stdout or stderr closed, the next file opened would take its number: the X
// or Wayland connection on 2 would get every warning written into the protocol stream. Each
// closed one is opened on /dev/null first.
void OpenStandardFiles() {
  for (int fd = 0; fd < 3; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0) continue;
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

// The command line holds nothing to run with; only --help and --version are answered, each
// alone. Returns the exit code where the program ends here, before anything is opened.
std::optional<int> AnswerCommandLine(int argc, char** argv) {
  if (argc <= 1) return std::nullopt;
  const std::string_view argument = argv[1];
  if (argc == 2 && argument == "--help") {
    std::printf(
        "Usage: onscreen-keyboard [--help | --version]\n"
        "A full PC keyboard on the screen that types into the focused window.\n"
        "It shows on $DISPLAY, follows the Xft.dpi resource and takes no other arguments.\n"
        "In a Wayland session it shows on the compositor of $WAYLAND_DISPLAY where that lets\n"
        "it type; ONSCREEN_KEYBOARD_PLATFORM=x11 or =wayland chooses.\n");
    return 0;
  }
  if (argc == 2 && argument == "--version") {
    std::printf("onscreen-keyboard %s\n", KEYBOARD_VERSION);
    return 0;
  }
  // After --help or --version, the argument that follows is the one too many.
  const bool known = argument == "--help" || argument == "--version";
  std::fprintf(stderr, "onscreen-keyboard: unexpected argument \"%s\" (try --help)\n",
               known ? argv[2] : argv[1]);
  return 2;
}

// Another process of the same user could otherwise open the X11 watchdog's pipe through
// /proc/PID/fd and tell it to forget held keys, or read the keyboard's memory. The watchdog,
// forked later, inherits this. The Wayland layer sets it itself, once connected.
int UndumpableX11Main() {
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  return X11Main();
}

// Wayland chosen by the user: where it cannot run, the program ends.
int WaylandMain() {
  std::string unavailable;
  if (const std::optional<int> status = RunWaylandIfAvailable(unavailable)) return *status;
  std::fprintf(stderr, "onscreen-keyboard: %s\n", unavailable.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  OpenStandardFiles();
  if (const std::optional<int> exitCode = AnswerCommandLine(argc, argv)) return *exitCode;
  // libwayland prints every request of a connection made while WAYLAND_DEBUG is set, the virtual
  // keyboard's keys among them, to stderr, which a session may keep in its journal: what is
  // typed must never be written anywhere, so the variable is dropped before any connection.
  unsetenv("WAYLAND_DEBUG");
  const char* forced = std::getenv(kOverride);
  const std::string choice = forced != nullptr ? forced : "";
  if (choice == "x11") return UndumpableX11Main();
  if (choice == "wayland") return WaylandMain();
  if (!choice.empty()) {
    std::fprintf(stderr, "onscreen-keyboard: %s must be \"wayland\" or \"x11\", not \"%s\"\n",
                 kOverride, choice.c_str());
    return 1;
  }
  if (IsSet("WAYLAND_DISPLAY")) {
    std::string unavailable;
    if (const std::optional<int> status = RunWaylandIfAvailable(unavailable)) return *status;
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
  return UndumpableX11Main();
}
