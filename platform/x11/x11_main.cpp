// The X11 program: the watchdog, the connection and the services the application object runs
// on, made in the order that each outlives what uses it.
#include "platform/x11/x11_main.h"

#include <cstdio>
#include <exception>

#include "keyboard/program_entry.h"
#include "platform/x11/x11_host.h"
#include "platform/x11/x11_window_services.h"
#include "toolkit/application.h"

int X11Main() {
  try {
    // Last to go, after the input services have released what they held.
    X11Watchdog watchdog;
    X11Connection connection;
    // Its reads of the keyboard are answered in the connection's first round trip, which the
    // check of the extensions makes.
    X11InputServices input(connection.display(), &watchdog);
    RequireExtensions(connection);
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
