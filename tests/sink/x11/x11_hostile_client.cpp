// What another client of the same server can do to a window it does not own, for the tests that
// check the keyboard shrugs it off:
//   x11_hostile_client send WINDOW destroy|unmap   a DestroyNotify or UnmapNotify of the window,
//                                                  sent with XSendEvent to its creator as if
//                                                  from the server
//   x11_hostile_client owner SELECTION              prints the selection's owner (0 for none)
//   x11_hostile_client destroy-owner SELECTION      destroys the window that owns the selection

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int SendStructureEvent(Display* display, Window window, const char* kind) {
  XEvent event{};
  if (std::strcmp(kind, "destroy") == 0) {
    event.xdestroywindow.type = DestroyNotify;
    event.xdestroywindow.event = window;
    event.xdestroywindow.window = window;
  } else if (std::strcmp(kind, "unmap") == 0) {
    event.xunmap.type = UnmapNotify;
    event.xunmap.event = window;
    event.xunmap.window = window;
  } else {
    return 2;
  }
  // With no mask the event goes to the window's creator alone: the window manager, which would
  // take a sent unmap for a withdrawal, never sees it.
  XSendEvent(display, window, False, 0, &event);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return 2;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  int status = 0;
  if (std::strcmp(argv[1], "send") == 0 && argc == 4) {
    status = SendStructureEvent(display, std::strtoul(argv[2], nullptr, 0), argv[3]);
  } else if (std::strcmp(argv[1], "owner") == 0) {
    const Window owner = XGetSelectionOwner(display, XInternAtom(display, argv[2], False));
    std::printf("%lu\n", owner);
  } else if (std::strcmp(argv[1], "destroy-owner") == 0) {
    const Window owner = XGetSelectionOwner(display, XInternAtom(display, argv[2], False));
    if (owner == None) status = 1;
    if (owner != None) XDestroyWindow(display, owner);
  } else {
    status = 2;
  }
  XSync(display, False);
  XCloseDisplay(display);
  return status;
}
