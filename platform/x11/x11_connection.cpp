// The connection to the X server: see x11_connection.h.
#include "platform/x11/x11_connection.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xproto.h>
#include <X11/Xresource.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>

// The event queue's free list is Xlib's own; its internals header is the one extensions use. It
// defines min and max as macros, so it comes after every other header.
#include <X11/Xlibint.h>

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
char noAnswerAtEnd[320];
char lost[320];
int creationFailures = 0;
// Where those lines go: stderr, or its copy while Xlib's own complaints are caught.
int reportFd = 2;

void WriteLine(const char* line) {
  std::size_t length = 0;
  while (line[length] != '\0') ++length;
  [[maybe_unused]] const ssize_t written = write(reportFd, line, length);
}

void OnNoAnswer(int /*signal*/) {
  WriteLine(noAnswer);
  _exit(1);
}

void OnNoAnswerAtEnd(int /*signal*/) {
  WriteLine(noAnswerAtEnd);
  _exit(1);
}

// XOpenDisplay writes a refusing server's reason to stderr itself, then a blank line; the
// keyboard says it in its own one line instead. Returns the reason, or "" when there was none.
class XlibComplaints {
 public:
  XlibComplaints() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    saved_ = fcntl(2, F_DUPFD_CLOEXEC, 3);
    if (saved_ < 0) {
      close(ends[0]);
      close(ends[1]);
      return;
    }
    readEnd_ = ends[0];
    dup2(ends[1], 2);
    close(ends[1]);
    reportFd = saved_;
  }
  XlibComplaints(const XlibComplaints&) = delete;
  XlibComplaints& operator=(const XlibComplaints&) = delete;
  ~XlibComplaints() { Restore(); }

  // Puts stderr back; returns what Xlib wrote there meanwhile.
  std::string Restore() {
    std::string text;
    if (saved_ < 0) return text;
    dup2(saved_, 2);
    reportFd = 2;
    close(saved_);
    saved_ = -1;
    char buffer[512];
    ssize_t count = 0;
    while ((count = read(readEnd_, buffer, sizeof buffer)) > 0) text.append(buffer, count);
    close(readEnd_);
    return text;
  }

 private:
  int saved_ = -1;
  int readEnd_ = -1;
};

// The first line of what Xlib wrote that says something.
std::string FirstLine(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) return text.substr(start, end - start);
    start = end + 1;
  }
  return "";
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
    // A decimal number and nothing after it: strtod would also read hex and stop at junk.
    const char* text = value.addr;
    const bool decimal = std::strpbrk(text, "xX") == nullptr;
    char* end = nullptr;
    const double read = std::strtod(text, &end);
    while (end != nullptr && end != text && (*end == ' ' || *end == '\t')) ++end;
    if (decimal && end != text && *end == '\0' && std::isfinite(read) && read >= kLeastDpi &&
        read <= kMostDpi) {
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

// While it lives, a server that does not answer ends the program after kAnswerSeconds.
class AnswerTimeLimit {
 public:
  AnswerTimeLimit() {
    struct sigaction giveUp {};
    giveUp.sa_handler = OnNoAnswer;
    sigemptyset(&giveUp.sa_mask);
    sigaction(SIGALRM, &giveUp, &before_);
    alarm(kAnswerSeconds);
  }
  AnswerTimeLimit(const AnswerTimeLimit&) = delete;
  AnswerTimeLimit& operator=(const AnswerTimeLimit&) = delete;
  ~AnswerTimeLimit() {
    alarm(0);
    sigaction(SIGALRM, &before_, nullptr);
  }

 private:
  struct sigaction before_ {};
};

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
  std::snprintf(noAnswerAtEnd, sizeof noAnswerAtEnd,
                "onscreen-keyboard: the X display %.200s does not answer; the watchdog releases "
                "Shift, Ctrl and Alt once it does\n",
                name);
  const AnswerTimeLimit limit;
  XlibComplaints complaints;
  display_ = XOpenDisplay(nullptr);
  const std::string said = complaints.Restore();
  if (display_ == nullptr) {
    const std::string reason = FirstLine(said);
    if (!reason.empty()) {
      throw std::runtime_error("the X display " + name_ + " refuses the keyboard: " + reason);
    }
    throw std::runtime_error("cannot open the X display " + name_);
  }
  if (!said.empty()) std::fputs(said.c_str(), stderr);
  XSetErrorHandler(ReportXError);
  XSetIOErrorHandler(OnDisplayLost);
  screen_ = DefaultScreen(display_);
  root_ = RootWindow(display_, screen_);
  scale_ = DpiScale(display_, name_);

  // XTEST's answer comes with the atoms'. Asked of the server alone: XTestQueryExtension
  // would first set up libXtst's view of the display, several round trips that the window's
  // first paint need not wait for.
  xtestQuery_ = xcb_query_extension(XGetXCBConnection(display_), std::strlen(XTestExtensionName),
                                    XTestExtensionName);
}

// The first round trip after the connection's own: whatever the layer asked for before it (the
// keyboard's reads) is answered with it.
void X11Connection::TakeAnswers() const {
  if (answered_) return;
  answered_ = true;
  const AnswerTimeLimit limit;
  const char* names[] = {"WM_PROTOCOLS",
                         "WM_DELETE_WINDOW",
                         "WM_TAKE_FOCUS",
                         "WM_STATE",
                         "_NET_WM_STATE",
                         "_NET_WM_STATE_ABOVE",
                         "_NET_WM_STATE_STICKY",
                         "_NET_WM_DESKTOP",
                         "_NET_WM_NAME",
                         "_NET_WM_ICON",
                         "_NET_WM_PID",
                         "_NET_ACTIVE_WINDOW",
                         "_MOTIF_WM_HINTS",
                         "UTF8_STRING",
                         "_ONSCREEN_KEYBOARD_WINDOW_CLASS",
                         "_ONSCREEN_KEYBOARD_WINDOW_TEXT",
                         "_ONSCREEN_KEYBOARD_MAIN_WINDOW",
                         "_ONSCREEN_KEYBOARD_APPLICATION_WINDOW",
                         "_NET_FRAME_EXTENTS",
                         "_NET_CLIENT_LIST_STACKING",
                         "_NET_WM_STATE_FULLSCREEN",
                         "_NET_WORKAREA",
                         "_NET_CURRENT_DESKTOP",
                         "_NET_SUPPORTING_WM_CHECK",
                         "WM_LOCALE_NAME",
                         "Caps Lock",
                         "Num Lock",
                         "Scroll Lock"};
  // Xlib keeps what it interned: the names that the window manager's watchers, XSetWMProperties
  // and the lock indicators look up come in this one round trip, and their own lookups are
  // answered from Xlib's cache.
  Atom unused = None;
  Atom* slots[] = {&atoms_.wmProtocols,
                   &atoms_.wmDeleteWindow,
                   &atoms_.wmTakeFocus,
                   &atoms_.wmState,
                   &atoms_.netWmState,
                   &atoms_.netWmStateAbove,
                   &atoms_.netWmStateSticky,
                   &atoms_.netWmDesktop,
                   &atoms_.netWmName,
                   &atoms_.netWmIcon,
                   &atoms_.netWmPid,
                   &atoms_.netActiveWindow,
                   &atoms_.motifWmHints,
                   &atoms_.utf8String,
                   &atoms_.windowClass,
                   &atoms_.windowText,
                   &atoms_.mainWindow,
                   &atoms_.applicationWindow,
                   &unused,
                   &unused,
                   &unused,
                   &unused,
                   &unused,
                   &unused,
                   &unused,
                   &unused,
                   &unused,
                   &unused};
  static_assert(std::size(names) == std::size(slots));
  Atom interned[std::size(names)];
  XInternAtoms(display_, const_cast<char**>(names), static_cast<int>(std::size(names)), False,
               interned);
  for (std::size_t i = 0; i < std::size(names); ++i) *slots[i] = interned[i];
  xcb_query_extension_reply_t* xtest =
      xcb_query_extension_reply(XGetXCBConnection(display_), xtestQuery_, nullptr);
  hasXTest_ = xtest != nullptr && xtest->present != 0;
  std::free(xtest);
}

void EndWithin(unsigned seconds) {
  struct sigaction giveUp {};
  giveUp.sa_handler = OnNoAnswerAtEnd;
  sigemptyset(&giveUp.sa_mask);
  sigaction(SIGALRM, &giveUp, nullptr);
  alarm(seconds);
}

X11Connection::~X11Connection() {
  XCloseDisplay(display_);
}

bool X11Connection::CreationFailed() const {
  // Xlib hands each error to the handler before the reply that follows it.
  if (LastKnownRequestProcessed(display_) < NextRequest(display_) - 1) XSync(display_, False);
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

X11XkbCodes XkbCodes(Display* display) {
  X11XkbCodes codes;
  int error = 0;
  int major = XkbMajorVersion;
  int minor = XkbMinorVersion;
  if (!XkbQueryExtension(display, &codes.opcode, &codes.eventBase, &error, &major, &minor)) {
    return {};
  }
  return codes;
}

void RequireExtensions(const X11Connection& connection) {
  const auto missing = [&connection](const char* extension, const char* use) {
    return std::runtime_error("the X display " + connection.name() + " has no " + extension +
                              " extension, which " + use);
  };
  if (!connection.HasXTest()) throw missing("XTEST", "sends the keys");
  if (XkbCodes(connection.display()).opcode == 0)
    throw missing("XKEYBOARD", "maps the keys and the locks");
}

namespace {

// Up to 1 MiB of 32-bit units: more than any property the program reads.
constexpr long kMaxUnits = 1L << 18;

}  // namespace

X11PropertyRead::X11PropertyRead(Display* display, Window window, Atom property)
    : connection_(XGetXCBConnection(display)),
      cookie_(xcb_get_property(connection_, 0, static_cast<xcb_window_t>(window),
                               static_cast<xcb_atom_t>(property), XCB_GET_PROPERTY_TYPE_ANY, 0,
                               kMaxUnits)) {}

X11PropertyRead::~X11PropertyRead() {
  if (!taken_) xcb_discard_reply(connection_, cookie_.sequence);
}

// A window that is gone, or a property it does not have, answers with an error or no type:
// nothing to read either way.
xcb_get_property_reply_t* X11PropertyRead::Take(int format) {
  if (taken_) return nullptr;
  taken_ = true;
  xcb_generic_error_t* error = nullptr;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie_, &error);
  std::free(error);
  if (reply != nullptr && (reply->type == XCB_NONE || reply->format != format)) {
    std::free(reply);
    return nullptr;
  }
  return reply;
}

std::optional<std::string> X11PropertyRead::TakeText() {
  xcb_get_property_reply_t* reply = Take(8);
  if (reply == nullptr) return std::nullopt;
  std::string text(static_cast<const char*>(xcb_get_property_value(reply)),
                   static_cast<std::size_t>(xcb_get_property_value_length(reply)));
  std::free(reply);
  return text;
}

std::vector<long> X11PropertyRead::TakeLongs() {
  xcb_get_property_reply_t* reply = Take(32);
  if (reply == nullptr) return {};
  const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
  std::vector<long> longs(items, items + xcb_get_property_value_length(reply) / 4);
  std::free(reply);
  return longs;
}

std::optional<std::string> ReadTextProperty(Display* display, Window window, Atom property) {
  return X11PropertyRead(display, window, property).TakeText();
}

void WriteTextProperty(Display* display, Window window, Atom property, Atom type,
                       const std::string& text) {
  XChangeProperty(display, window, property, type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
}

std::vector<long> ReadLongProperty(Display* display, Window window, Atom property) {
  return X11PropertyRead(display, window, property).TakeLongs();
}

void WriteLongProperty(Display* display, Window window, Atom property, Atom type,
                       const std::vector<long>& items) {
  XChangeProperty(display, window, property, type, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(items.data()),
                  static_cast<int>(items.size()));
}

namespace {

// A handful of spare elements is what any event burst reuses at once; only beyond that is the
// list a backlog's leftover worth handing back.
constexpr int kSpareElementsKept = 64;

}  // namespace

void ReleaseSpareEventQueue(Display* display) {
  LockDisplay(display);
  int spare = 0;
  for (_XQEvent* element = display->qfree; element != nullptr; element = element->next) ++spare;
  const bool release = display->qlen == 0 && spare > kSpareElementsKept;
  if (release) {
    while (_XQEvent* element = display->qfree) {
      display->qfree = element->next;
      Xfree(element);
    }
  }
  UnlockDisplay(display);
  if (release) malloc_trim(0);
}
