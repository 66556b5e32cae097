// A test target: a plain window that takes the focus and writes one line per key event it
// receives, with what XLookupString makes of it, so a test can read exactly what arrived.
//   x11_keylog_sink LOGFILE [TITLE]
// Lines: "press|release keycode=N keysym=0xHEX name=NAME state=0xHEX text=HEX" (text as hex
// bytes, "-" when empty), and "focus-in" / "focus-out" when the focus comes and goes.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s LOGFILE [TITLE]\n", argv[0]);
    return 2;
  }
  std::FILE* log = std::fopen(argv[1], "w");
  if (log == nullptr) return 2;
  const char* title = argc > 2 ? argv[2] : "x11 keylog sink";
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  const int screen = DefaultScreen(display);
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), 40, 40, 400, 200, 0,
                          BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, title);
  XWMHints hints{};
  hints.flags = InputHint;
  hints.input = True;
  XSetWMHints(display, window, &hints);
  XSizeHints size{};
  size.flags = USPosition;
  size.x = 40;
  size.y = 40;
  XSetWMNormalHints(display, window, &size);
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  XSelectInput(display, window, KeyPressMask | KeyReleaseMask | FocusChangeMask);
  XMapWindow(display, window);

  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
      break;
    }
    // A window manager's key binding grabs the keyboard for a moment; the focus stays.
    const bool focusEvent = event.type == FocusIn || event.type == FocusOut;
    if (focusEvent && (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab)) {
      continue;
    }
    if (focusEvent) {
      std::fprintf(log, "%s\n", event.type == FocusIn ? "focus-in" : "focus-out");
    } else if (event.type == KeyPress || event.type == KeyRelease) {
      char text[32];
      KeySym keysym = NoSymbol;
      const int length =
          XLookupString(&event.xkey, text, static_cast<int>(sizeof text), &keysym, nullptr);
      std::string hex;
      for (int i = 0; i < length; ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(text[i]));
        hex += byte;
      }
      const char* name = XKeysymToString(keysym);
      std::fprintf(log, "%s keycode=%u keysym=0x%lx name=%s state=0x%x text=%s\n",
                   event.type == KeyPress ? "press" : "release", event.xkey.keycode, keysym,
                   name != nullptr ? name : "NoSymbol", event.xkey.state,
                   hex.empty() ? "-" : hex.c_str());
    }
    std::fflush(log);
  }
  XCloseDisplay(display);
  std::fclose(log);
  return 0;
}
