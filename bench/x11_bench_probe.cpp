// The benchmarks' stopwatch, outside the programs it times, on the X server they draw on:
//   first-paint TITLE PROGRAM [ARG...]
//       starts the program and prints its pid and the milliseconds from the exec to the first
//       drawing on a window named TITLE wider than one pixel (XDamage); the program runs on.
//   clicks COUNT KEY_X KEY_Y RESPONDER_X RESPONDER_Y
//       takes the focus with a window of its own, then, alternating, clicks the key, clicks the
//       responder and taps a key itself (XTest), COUNT times each, and prints one line per kind
//       with the milliseconds from each button press to the KeyPress that reaches that window.
//   settle COUNT QUIET_MS TITLE X1 Y1 [X2 Y2 ...]
//       clicks each point in turn, COUNT rounds, and prints one line per point with the
//       milliseconds from each button press to the last drawing on the window named TITLE
//       before it stays still for QUIET_MS.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "x11_bench_probe: %s\n", what);
  std::exit(1);
}

// Waits for the next event up to `timeoutMs`; says whether one is there.
bool WaitForEvent(Display* display, double timeoutMs) {
  const double deadline = NowMs() + timeoutMs;
  for (;;) {
    if (XPending(display) > 0) return true;
    const double left = deadline - NowMs();
    if (left <= 0) return false;
    pollfd source{ConnectionNumber(display), POLLIN, 0};
    poll(&source, 1, static_cast<int>(left + 0.999));
  }
}

// WM_NAME as its bytes, whatever its type: the keyboard writes it as UTF8_STRING.
std::string NameOf(Display* display, Window window) {
  XTextProperty name{};
  std::string result;
  if (XGetWMName(display, window, &name) && name.value != nullptr) {
    result.assign(reinterpret_cast<const char*>(name.value), name.nitems);
  }
  if (name.value != nullptr) XFree(name.value);
  return result;
}

int DamageEventBase(Display* display) {
  int event = 0;
  int error = 0;
  if (!XDamageQueryExtension(display, &event, &error)) Fail("the X server has no DAMAGE");
  return event;
}

// Damage on every top-level window that appears; only drawing on the one named `title` counts.
class DamageWatch {
 public:
  DamageWatch(Display* display, std::string title) : display_(display), title_(std::move(title)) {
    eventBase_ = DamageEventBase(display);
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  }

  void Watch(Window window) {
    const Damage damage = XDamageCreate(display_, window, XDamageReportNonEmpty);
    watched_.push_back({window, damage});
  }

  // Watches the windows there already are, and their children (a window manager's frames).
  void WatchExisting() {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
      return;
    }
    for (unsigned i = 0; i < count; ++i) {
      Watch(children[i]);
      Window r = 0;
      Window p = 0;
      Window* inner = nullptr;
      unsigned innerCount = 0;
      if (XQueryTree(display_, children[i], &r, &p, &inner, &innerCount)) {
        for (unsigned j = 0; j < innerCount; ++j) Watch(inner[j]);
        if (inner != nullptr) XFree(inner);
      }
    }
    if (children != nullptr) XFree(children);
  }

  // Handles one event; says whether it was drawing on the named window.
  bool Drawn(const XEvent& event) {
    if (event.type == CreateNotify) {
      Watch(event.xcreatewindow.window);
      return false;
    }
    if (event.type != eventBase_ + XDamageNotify) return false;
    const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
    XDamageSubtract(display_, notify.damage, None, None);
    if (notify.area.width <= 1 && notify.area.height <= 1) return false;
    return Named(notify.drawable);
  }

 private:
  bool Named(Window window) {
    for (Window known : named_) {
      if (known == window) return true;
    }
    if (NameOf(display_, window) != title_) return false;
    named_.push_back(window);
    return true;
  }

  struct Watched {
    Window window;
    Damage damage;
  };
  Display* display_;
  std::string title_;
  int eventBase_ = 0;
  std::vector<Watched> watched_;
  std::vector<Window> named_;
};

int FirstPaint(Display* display, const char* title, char** argv) {
  DamageWatch watch(display, title);
  watch.WatchExisting();
  XSync(display, False);
  const double started = NowMs();
  const pid_t pid = fork();
  if (pid < 0) Fail("cannot fork");
  if (pid == 0) {
    // The program outlives the probe: it must not hold the probe's output open.
    const int nowhere = open("/dev/null", O_RDWR);
    dup2(nowhere, STDOUT_FILENO);
    dup2(nowhere, STDERR_FILENO);
    close(ConnectionNumber(display));
    execvp(argv[0], argv);
    _exit(127);
  }
  for (;;) {
    if (!WaitForEvent(display, 60000)) Fail("no drawing within a minute");
    XEvent event;
    XNextEvent(display, &event);
    if (watch.Drawn(event)) break;
  }
  std::printf("%d %.3f\n", static_cast<int>(pid), NowMs() - started);
  return 0;
}

void Report(const char* kind, const std::vector<double>& times) {
  std::printf("%s", kind);
  for (double t : times) std::printf(" %.3f", t);
  std::printf("\n");
}

void MoveTo(Display* display, int x, int y) {
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XSync(display, False);
  usleep(2000);
}

void Click(Display* display) {
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

// Milliseconds from `started` to the next KeyPress on `target`; waits for its release too.
double UntilKey(Display* display, Window target, double started) {
  double pressed = -1;
  for (;;) {
    if (!WaitForEvent(display, 5000)) Fail("no key arrived within five seconds");
    XEvent event;
    XNextEvent(display, &event);
    if (event.xany.window != target) continue;
    if (event.type == KeyPress && pressed < 0) pressed = NowMs() - started;
    if (event.type == KeyRelease && pressed >= 0) return pressed;
  }
}

// A plain window of our own that takes the focus, as the application typed into would.
Window FocusedTarget(Display* display) {
  XSetWindowAttributes attributes{};
  attributes.event_mask = KeyPressMask | KeyReleaseMask | FocusChangeMask;
  const Window window =
      XCreateWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWEventMask, &attributes);
  XStoreName(display, window, "Bench Target");
  XMapWindow(display, window);
  XSync(display, False);
  const double deadline = NowMs() + 10000;
  for (;;) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(display, &focused, &revert);
    if (focused == window) break;
    if (NowMs() > deadline) Fail("the target never got the focus");
    usleep(10000);
  }
  // Whatever the focus change brought is not a key.
  usleep(50000);
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
  }
  return window;
}

int Clicks(Display* display, int count, int keyX, int keyY, int responderX, int responderY) {
  const Window target = FocusedTarget(display);
  const KeyCode tap = XKeysymToKeycode(display, XK_e);
  std::vector<double> key;
  std::vector<double> responder;
  std::vector<double> direct;
  for (int i = 0; i < count; ++i) {
    MoveTo(display, keyX, keyY);
    double started = NowMs();
    Click(display);
    key.push_back(UntilKey(display, target, started));

    MoveTo(display, responderX, responderY);
    started = NowMs();
    Click(display);
    responder.push_back(UntilKey(display, target, started));

    usleep(2000);
    started = NowMs();
    XTestFakeKeyEvent(display, tap, True, CurrentTime);
    XTestFakeKeyEvent(display, tap, False, CurrentTime);
    XFlush(display);
    direct.push_back(UntilKey(display, target, started));
  }
  Report("key", key);
  Report("responder", responder);
  Report("direct", direct);
  return 0;
}

int Settle(Display* display, int count, double quietMs, const char* title,
           const std::vector<std::pair<int, int>>& points) {
  DamageWatch watch(display, title);
  watch.WatchExisting();
  XSync(display, False);
  std::vector<std::vector<double>> times(points.size());
  for (int round = 0; round < count; ++round) {
    for (std::size_t p = 0; p < points.size(); ++p) {
      MoveTo(display, points[p].first, points[p].second);
      // What moving the pointer drew is not the click's.
      while (WaitForEvent(display, quietMs)) {
        XEvent event;
        XNextEvent(display, &event);
        watch.Drawn(event);
      }
      const double started = NowMs();
      Click(display);
      double last = -1;
      while (WaitForEvent(display, quietMs)) {
        XEvent event;
        XNextEvent(display, &event);
        if (watch.Drawn(event)) last = NowMs() - started;
      }
      times[p].push_back(last);
    }
  }
  for (std::size_t p = 0; p < points.size(); ++p)
    Report(("point" + std::to_string(p)).c_str(), times[p]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) Fail("usage: first-paint | clicks | settle (see the source)");
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) Fail("cannot open the display");
  XSetErrorHandler(IgnoreErrors);
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) Fail("no XTest");
  const std::string mode = argv[1];
  int result = 1;
  if (mode == "first-paint" && argc >= 4) {
    result = FirstPaint(display, argv[2], argv + 3);
  } else if (mode == "clicks" && argc == 7) {
    result = Clicks(display, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                    std::atoi(argv[5]), std::atoi(argv[6]));
  } else if (mode == "settle" && argc >= 7 && argc % 2 == 1) {
    std::vector<std::pair<int, int>> points;
    for (int i = 5; i + 1 < argc; i += 2)
      points.emplace_back(std::atoi(argv[i]), std::atoi(argv[i + 1]));
    result = Settle(display, std::atoi(argv[2]), std::atof(argv[3]), argv[4], points);
  } else {
    Fail("bad arguments (see the source)");
  }
  std::fflush(stdout);
  XCloseDisplay(display);
  return result;
}
