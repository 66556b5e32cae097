#include "platform/x11/x11_connection.h"

#include <X11/Xproto.h>
#include <X11/Xresource.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <stdexcept>

namespace {

// A server that takes a connection but never answers it (a stopped one, a dead tunnel) gets this
// long before the keyboard gives up on it.
constexpr unsigned kAnswerSeconds = 10;

// Xft.dpi outside this range is a mistake or an attack, not a desktop: the window would be
// nothing or larger than any screen.
constexpr double kLeastDpi = 48;
constexpr double kMostDpi = 480;

// The line for a display that does not answer or went away, made before it is needed, as it is
// written from a signal handler or from Xlib's last call.
char noAnswer[320];
char lost[320];
int creationFailures = 0;

void WriteLine(const char* line) {
  std::size_t length = 0;
  while (line[length] != '\0') ++length;
  [[maybe_unused]] const ssize_t written = write(2, line, length);
}

void OnNoAnswer(int /*signal*/) {
  WriteLine(noAnswer);
  _exit(1);
}

// The server closed the connection: it ended, or another client had it kill ours. Nothing can be
// released over a connection that is gone; the watchdog, on a connection of its own, does that.
int OnDisplayLost(Display* /*display*/) {
  WriteLine(lost);
  _exit(1);
}

// Windows of other programs come and go between our query and our read; such a read fails with
// BadWindow and is simply not found. Anything else is a fault worth a line on stderr, but not
// the end of the keyboard the user is typing with.
int ReportXError(Display* display, XErrorEvent* error) {
  if (error->request_code == X_CreateWindow || error->request_code == X_CreatePixmap) {
    ++creationFailures;
  }
  if (error->error_code == BadWindow) return 0;
  char text[128];
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "onscreen-keyboard: X error %s (request %d.%d)\n", text, error->request_code,
               error->minor_code);
  return 0;
}

double DpiScale(Display* display, const std::string& displayName) {
  const char* resources = XResourceManagerString(display);
  if (resources == nullptr) return 1.0;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  double dpi = 96.0;
  char* type = nullptr;
  XrmValue value;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
    char* end = nullptr;
    const double read = std::strtod(value.addr, &end);
    if (end != value.addr && std::isfinite(read) && read >= kLeastDpi && read <= kMostDpi) {
      dpi = read;
    } else {
      std::fprintf(stderr,
                   "onscreen-keyboard: Xft.dpi of %.40s on the X display %s is outside %g to %g; "
                   "using 96\n",
                   value.addr, displayName.c_str(), kLeastDpi, kMostDpi);
    }
  }
  XrmDestroyDatabase(database);
  return dpi / 96.0;
}

}  // namespace

X11Connection::X11Connection() {
  const char* name = XDisplayName(nullptr);
  if (name == nullptr || *name == '\0') {
    throw std::runtime_error("no X display to show the keyboard on: DISPLAY is not set");
  }
  name_ = name;
  std::snprintf(noAnswer, sizeof noAnswer,
                "onscreen-keyboard: the X display %.200s does not answer\n", name);
  std::snprintf(lost, sizeof lost,
                "onscreen-keyboard: the X display %.200s closed the connection\n", name);
  struct sigaction giveUp {};
  giveUp.sa_handler = OnNoAnswer;
  sigemptyset(&giveUp.sa_mask);
  struct sigaction before {};
  sigaction(SIGALRM, &giveUp, &before);
  alarm(kAnswerSeconds);
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) {
    alarm(0);
    sigaction(SIGALRM, &before, nullptr);
    throw std::runtime_error("cannot open the X display " + name_);
  }
  XSetErrorHandler(ReportXError);
  XSetIOErrorHandler(OnDisplayLost);
  screen_ = DefaultScreen(display_);
  root_ = RootWindow(display_, screen_);
  scale_ = DpiScale(display_, name_);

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
  alarm(0);
  sigaction(SIGALRM, &before, nullptr);
}

X11Connection::~X11Connection() {
  XCloseDisplay(display_);
}

bool X11Connection::CreationFailed() const {
  XSync(display_, False);
  const bool failed = creationFailures > 0;
  creationFailures = 0;
  return failed;
}

Atom X11Connection::Intern(const std::string& name) const {
  return XInternAtom(display_, name.c_str(), False);
}

int X11Connection::Scaled(int layoutPixels) const {
  return static_cast<int>(std::lround(layoutPixels * scale_));
}
