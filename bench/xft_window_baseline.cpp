// The least a window with text can do: a bare Xlib window that opens one Xft font and draws a
// line of text on its first Expose. The keyboard's start-up is measured against this, since
// fontconfig's start-up, which both pay, is most of either.
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 603, 179, 0,
                                            0, WhitePixel(display, screen));
  XStoreName(display, window, "Xft Baseline");
  XSelectInput(display, window, ExposureMask);
  XftFont* font = XftFontOpenName(display, screen, "sans-serif:pixelsize=11");
  XftDraw* draw = XftDrawCreate(display, window, DefaultVisual(display, screen),
                                DefaultColormap(display, screen));
  XftColor black;
  XftColorAllocName(display, DefaultVisual(display, screen), DefaultColormap(display, screen),
                    "black", &black);
  XMapWindow(display, window);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.count == 0) {
      XftDrawStringUtf8(draw, &black, font, 10, 20, reinterpret_cast<const FcChar8*>("esc F1"), 6);
      XFlush(display);
    }
  }
}
