// The floor under the keyboard's start on X11: what any keyboard window with text must pay and
// nothing more. A bare Xlib window of the keyboard's size opens one Xft font, and on its first
// Expose fills itself and draws the keyboard's legends in a few lines (the same glyphs, so the
// same rasterising and uploading). Like the keyboard it has no server-drawn background, so its
// first drawing is its own. Its size is the keyboard's client size, read from the layout file
// the build writes (named by OSK_LAYOUT).
//   x11_xft_floor            the window, until it is ended
//   x11_xft_floor --second   what a second start must pay: a connection and one question to
//                            the server about a first copy, then the end
#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/floor_glyphs.h"

namespace {

// The window's part of the layout file (it comes first), or nothing. In C's terms, as the rest:
// the floor pays for no library the least keyboard would not need.
bool ReadLayout(char* text, std::size_t size) {
  const char* path = std::getenv("OSK_LAYOUT");
  std::FILE* file = path != nullptr ? std::fopen(path, "r") : nullptr;
  if (file == nullptr) return false;
  const std::size_t read = std::fread(text, 1, size - 1, file);
  std::fclose(file);
  text[read] = '\0';
  return read > 0;
}

// The number after the first "key": in the layout's text, or 0.
int LayoutNumber(const char* text, const char* key) {
  char quoted[32];
  std::snprintf(quoted, sizeof quoted, "\"%s\":", key);
  const char* at = std::strstr(text, quoted);
  return at == nullptr ? 0 : std::atoi(at + std::strlen(quoted));
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  if (argc > 1 && std::strcmp(argv[1], "--second") == 0) {
    XGetSelectionOwner(display, XInternAtom(display, "X11 Xft Floor", False));
    XCloseDisplay(display);
    return 0;
  }
  static char layout[4096];
  const bool read = ReadLayout(layout, sizeof layout);
  const int width = read ? LayoutNumber(layout, "client_width") : 0;
  const int height = read ? LayoutNumber(layout, "client_height") : 0;
  if (width <= 0 || height <= 0) {
    std::fprintf(stderr, "OSK_LAYOUT names no layout file with the client size\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  const Colormap colormap = DefaultColormap(display, screen);
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;
  attributes.event_mask = ExposureMask;
  const Window window =
      XCreateWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
  XStoreName(display, window, "X11 Xft Floor");
  // Mapped first, so the window manager's work overlaps fontconfig's start, as the keyboard does.
  XMapWindow(display, window);
  XFlush(display);
  XftFont* font = XftFontOpenName(display, screen, "MS Sans Serif:pixelsize=11");
  XftDraw* draw = XftDrawCreate(display, window, visual, colormap);
  XftColor ground;
  XftColor text;
  XftColorAllocName(display, visual, colormap, "white", &ground);
  XftColorAllocName(display, visual, colormap, "black", &text);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != Expose || event.xexpose.count != 0) continue;
    XftDrawRect(draw, &ground, 0, 0, width, height);
    int y = 20;
    for (const char* line : kFloorLines) {
      XftDrawStringUtf8(draw, &text, font, 4, y, reinterpret_cast<const FcChar8*>(line),
                        static_cast<int>(std::strlen(line)));
      y += 26;
    }
    XFlush(display);
  }
}
