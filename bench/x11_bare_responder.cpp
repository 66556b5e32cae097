// The least a keyboard can do for a click: a window that never takes the focus and answers each
// button release on it with one XTest tap of "e", and nothing else. Clicks on the keyboard are
// timed against clicks on this.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = WhitePixel(display, screen);
  attributes.event_mask = ButtonReleaseMask;
  const Window window =
      XCreateWindow(display, RootWindow(display, screen), 0, 0, 100, 60, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  XStoreName(display, window, "Bare Responder");
  XWMHints hints{};
  hints.flags = InputHint;
  hints.input = False;
  XSetWMHints(display, window, &hints);
  XMapWindow(display, window);
  const KeyCode tap = XKeysymToKeycode(display, XK_e);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ButtonRelease) {
      XTestFakeKeyEvent(display, tap, True, CurrentTime);
      XTestFakeKeyEvent(display, tap, False, CurrentTime);
      XFlush(display);
    }
  }
}
