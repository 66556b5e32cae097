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
#include <fstream>
#include <sstream>
#include <string>

namespace {

// clang-format off
const char* const kLines[] = {
  "esc F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 psc slk brk",
  "` 1 2 3 4 5 6 7 8 9 0 - = bksp ins hm pup nlk / * -",
  "tab q w e r t y u i o p [ ] \\ del end pdn 7 8 9 +",
  "lock a s d f g h j k l ; ' ent 4 5 6",
  "shift z x c v b n m , . / shift 1 2 3 ent",
  "ctrl alt alt ctrl 0 . Num Caps Scroll lumet V1.0",
};
// clang-format on

// The number after "key": in the layout file, or 0.
int LayoutNumber(const std::string& text, const char* key) {
  const std::string quoted = std::string("\"") + key + "\":";
  const std::size_t at = text.find(quoted);
  return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + quoted.size());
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
  const char* layoutPath = std::getenv("OSK_LAYOUT");
  std::ifstream layoutFile(layoutPath != nullptr ? layoutPath : "");
  std::stringstream layout;
  layout << layoutFile.rdbuf();
  const int width = LayoutNumber(layout.str(), "client_width");
  const int height = LayoutNumber(layout.str(), "client_height");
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
  XftFont* font = XftFontOpenName(display, screen, "MS Sans Serif:pixelsize=11");
  XftDraw* draw = XftDrawCreate(display, window, visual, colormap);
  XftColor ground;
  XftColor text;
  XftColorAllocName(display, visual, colormap, "white", &ground);
  XftColorAllocName(display, visual, colormap, "black", &text);
  XMapWindow(display, window);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != Expose || event.xexpose.count != 0) continue;
    XftDrawRect(draw, &ground, 0, 0, width, height);
    int y = 20;
    for (const char* line : kLines) {
      XftDrawStringUtf8(draw, &text, font, 4, y, reinterpret_cast<const FcChar8*>(line),
                        static_cast<int>(std::strlen(line)));
      y += 26;
    }
    XFlush(display);
  }
}
