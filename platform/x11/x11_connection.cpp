#include "platform/x11/x11_connection.h"

#include <X11/Xresource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <stdexcept>

namespace {

// Windows of other programs come and go between our query and our read; such a read fails with
// BadWindow and is simply not found. Anything else is a fault worth a line on stderr, but not
// the end of the keyboard the user is typing with.
int ReportXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) return 0;
  char text[128];
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "onscreen-keyboard: X error %s (request %d.%d)\n", text, error->request_code,
               error->minor_code);
  return 0;
}

double DpiScale(Display* display) {
  const char* resources = XResourceManagerString(display);
  if (resources == nullptr) return 1.0;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  double dpi = 96.0;
  char* type = nullptr;
  XrmValue value;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
    const double read = std::atof(value.addr);
    if (read > 0) dpi = read;
  }
  XrmDestroyDatabase(database);
  return dpi / 96.0;
}

}  // namespace

X11Connection::X11Connection() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) throw std::runtime_error("cannot open the X display");
  XSetErrorHandler(ReportXError);
  screen_ = DefaultScreen(display_);
  root_ = RootWindow(display_, screen_);
  scale_ = DpiScale(display_);

  const char* names[] = {"WM_PROTOCOLS",
                         "WM_DELETE_WINDOW",
                         "WM_STATE",
                         "_NET_WM_STATE",
                         "_NET_WM_STATE_ABOVE",
                         "_NET_WM_NAME",
                         "_NET_WM_ICON",
                         "_NET_WM_PID",
                         "_NET_ACTIVE_WINDOW",
                         "_MOTIF_WM_HINTS",
                         "UTF8_STRING",
                         "_ONSCREEN_KEYBOARD_WINDOW_CLASS",
                         "_ONSCREEN_KEYBOARD_WINDOW_TEXT",
                         "_ONSCREEN_KEYBOARD_MAIN_WINDOW"};
  Atom* slots[] = {&atoms_.wmProtocols,  &atoms_.wmDeleteWindow,  &atoms_.wmState,
                   &atoms_.netWmState,   &atoms_.netWmStateAbove, &atoms_.netWmName,
                   &atoms_.netWmIcon,    &atoms_.netWmPid,        &atoms_.netActiveWindow,
                   &atoms_.motifWmHints, &atoms_.utf8String,      &atoms_.windowClass,
                   &atoms_.windowText,   &atoms_.mainWindow};
  static_assert(std::size(names) == std::size(slots));
  Atom interned[std::size(names)];
  XInternAtoms(display_, const_cast<char**>(names), static_cast<int>(std::size(names)), False,
               interned);
  for (std::size_t i = 0; i < std::size(names); ++i) *slots[i] = interned[i];
}

X11Connection::~X11Connection() {
  XCloseDisplay(display_);
}

Atom X11Connection::Intern(const std::string& name) const {
  return XInternAtom(display_, name.c_str(), False);
}

int X11Connection::Scaled(int layoutPixels) const {
  return static_cast<int>(std::lround(layoutPixels * scale_));
}
