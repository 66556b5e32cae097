// The Linux program: the watchdog, the connection and the services the application object runs
// on, made in the order that each outlives what uses it.
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string_view>

#include "keyboard/program_entry.h"
#include "platform/x11/x11_host.h"
#include "platform/x11/x11_window_services.h"
#include "toolkit/application.h"

namespace {

// Started with stdin, stdout or stderr closed, the next file opened would take its number: the X
// connection on 2 would get every warning written into the protocol stream. Each closed one is
// opened on /dev/null first.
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
        "It shows on $DISPLAY, follows the Xft.dpi resource and takes no other arguments.\n");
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

}  // namespace

int main(int argc, char** argv) {
  OpenStandardFiles();
  if (const std::optional<int> exitCode = AnswerCommandLine(argc, argv)) return *exitCode;
  // Another process of the same user could otherwise open the watchdog's pipe through
  // /proc/PID/fd and tell it to forget held keys, or read the keyboard's memory. The watchdog,
  // forked next, inherits this.
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  try {
    // First, while nothing is open that the watchdog could inherit; and last to go, after the
    // input services have released what they held.
    X11Watchdog watchdog;
    X11Connection connection;
    RequireExtensions(connection);
    X11InputServices input(connection.display(), &watchdog);
    X11WindowServices windows(connection);
    X11Host host(connection, input, windows);
    TApplication application(host, windows, input);
    const int result = ProgramEntry(application);
    return result;
  } catch (const std::exception& error) {
    // Before the application object exists there is no report but this one.
    std::fprintf(stderr, "onscreen-keyboard: %s\n", error.what());
    return 1;
  }
}
