// A test target: a plain window that takes the focus and writes one line per key event it
// receives, with what XLookupString makes of it, so a test can read exactly what arrived.
//   x11_keylog_sink LOGFILE [TITLE]
// Lines: "press|release keycode=N keysym=0xHEX name=NAME state=0xHEX text=HEX" (text as hex
// bytes, "-" when empty), and "focus-in" / "focus-out" when the focus comes and goes.
// Its window shows the text it received, as a text field would, so a screenshot shows what
// arrived; Backspace takes the last character back.

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <string>

namespace {

void DrawReceived(Display* display, Window window, XftDraw* draw, XftFont* font,
                  const XftColor& colour, const std::string& received) {
  XClearWindow(display, window);
  const std::string shown = received + "_";  // where the next character goes
  XftDrawStringUtf8(draw, &colour, font, 16, 20 + font->ascent,
                    reinterpret_cast<const FcChar8*>(shown.data()), static_cast<int>(shown.size()));
  XFlush(display);
}

}  // namespace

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
  XSelectInput(display, window, KeyPressMask | KeyReleaseMask | FocusChangeMask | ExposureMask);
  XMapWindow(display, window);

  Visual* visual = DefaultVisual(display, screen);
  const Colormap colormap = DefaultColormap(display, screen);
  XftDraw* draw = XftDrawCreate(display, window, visual, colormap);
  XftFont* font = XftFontOpenName(display, screen, "DejaVu Sans:pixelsize=22");
  XftColor black;
  XftColorAllocName(display, visual, colormap, "black", &black);
  std::string received;

  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
      break;
    }
    if (event.type == Expose && event.xexpose.count == 0) {
      DrawReceived(display, window, draw, font, black, received);
    } else if (event.type == FocusIn || event.type == FocusOut) {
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
      if (event.type == KeyPress) {
        if (keysym == XK_BackSpace) {
          if (!received.empty()) received.pop_back();
        } else if (length == 1 && static_cast<unsigned char>(text[0]) >= 0x20 && text[0] != 0x7F) {
          received += text[0];
        }
        DrawReceived(display, window, draw, font, black, received);
      }
      const char* name = XKeysymToString(keysym);
      std::fprintf(log, "%s keycode=%u keysym=0x%lx name=%s state=0x%x text=%s\n",
                   event.type == KeyPress ? "press" : "release", event.xkey.keycode, keysym,
                   name != nullptr ? name : "NoSymbol", event.xkey.state,
                   hex.empty() ? "-" : hex.c_str());
    }
    std::fflush(log);
  }
  XftColorFree(display, visual, colormap, &black);
  XftFontClose(display, font);
  XftDrawDestroy(draw);
  XCloseDisplay(display);
  std::fclose(log);
  return 0;
}
