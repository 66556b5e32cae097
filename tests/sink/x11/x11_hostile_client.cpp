// What another client of the same server can do to a window it does not own, for the tests that
// check the keyboard shrugs it off:
//   x11_hostile_client send WINDOW destroy|unmap   a DestroyNotify or UnmapNotify of the window,
//                                                  sent with XSendEvent to its creator as if
//                                                  from the server
//   x11_hostile_client owner SELECTION              prints the selection's owner (0 for none)
//   x11_hostile_client destroy-owner SELECTION      destroys the window that owns the selection
//   x11_hostile_client cover X Y WIDTH HEIGHT       shows a black window over that part of the
//                                                  screen, above every other, then takes it away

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

// Override-redirect, so no window manager places it below a window kept above the others.
int Cover(Display* display, int x, int y, unsigned width, unsigned height) {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
  attributes.event_mask = ExposureMask;
  const Window cover = XCreateWindow(display, DefaultRootWindow(display), x, y, width, height, 0,
                                     CopyFromParent, InputOutput, CopyFromParent,
                                     CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
  XMapRaised(display, cover);
  // Its first exposure: it is on the screen, over what it hides.
  XEvent event;
  do {
    XNextEvent(display, &event);
  } while (event.type != Expose);
  XDestroyWindow(display, cover);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4 && argc != 6) return 2;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  int status = 0;
  if (std::strcmp(argv[1], "send") == 0 && argc == 4) {
    status = SendStructureEvent(display, std::strtoul(argv[2], nullptr, 0), argv[3]);
  } else if (std::strcmp(argv[1], "cover") == 0 && argc == 6) {
    status =
        Cover(display, std::atoi(argv[2]), std::atoi(argv[3]),
              static_cast<unsigned>(std::atoi(argv[4])), static_cast<unsigned>(std::atoi(argv[5])));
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
