// The Linux program: the watchdog, the connection and the services the application object runs
// on, made in the order that each outlives what uses it.
#include <cstdio>
#include <exception>

#include "keyboard/program_entry.h"
#include "platform/x11/x11_host.h"
#include "platform/x11/x11_window_services.h"
#include "toolkit/application.h"

int main() {
  try {
    // First, while nothing is open that the watchdog could inherit; and last to go, after the
    // input services have released what they held.
    X11Watchdog watchdog;
    X11Connection connection;
    RequireExtensions(connection);
    X11InputServices input(connection.display(), &watchdog);
    X11WindowServices windows(connection);
    X11Host host(connection, input);
    TApplication application(host, windows, input);
    const int result = ProgramEntry(application);
    return result;
  } catch (const std::exception& error) {
    // Before the application object exists there is no report but this one.
    std::fprintf(stderr, "onscreen-keyboard: %s\n", error.what());
    return 1;
  }
}
