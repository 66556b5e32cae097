// The benchmarks' stopwatch, outside the programs it times, on the X server they draw on:
//   start TITLE QUIET_MS PROGRAM [ARG...]
//       starts the program and prints its pid and the milliseconds from the exec to the first
//       drawing on a window named TITLE wider than one pixel (XDamage), and to the last one
//       before the window stays still for QUIET_MS (the complete paint); the program runs on.
//   clicks COUNT HOLD_MS KEY_X KEY_Y RESPONDER_X RESPONDER_Y [TARGET_TITLE]
//       alternating, clicks the key, clicks the responder (press, HOLD_MS held, release) and
//       taps a key itself (XTest), COUNT times each, and prints one line per kind and moment
//       with the milliseconds from each button press, and from each release, to the key's
//       arrival: a KeyPress on a window of the probe's own that takes the focus, or, given
//       TARGET_TITLE, the first drawing on that window (a target that paints on each key).
//   settle COUNT QUIET_MS TITLE X1 Y1 [X2 Y2 ...]
//       clicks each point in turn, COUNT rounds, and prints one line per point with the
//       milliseconds from each button press to the last drawing on the window named TITLE
//       before it stays still for QUIET_MS.
//   server-memory PID
//       prints what the X server holds for the clients of process PID (X-Resource): the bytes
//       of their pixmaps, the bytes it counts for all their resources, and their windows.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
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
#include <memory>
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

// Reads events until `quietMs` pass with no drawing on the named window; returns the time of
// the last drawing seen (`last` when there was none).
double UntilStill(Display* display, DamageWatch& watch, double quietMs, double last) {
  while (WaitForEvent(display, quietMs)) {
    XEvent event;
    XNextEvent(display, &event);
    if (watch.Drawn(event)) last = NowMs();
  }
  return last;
}

int Start(Display* display, const char* title, double quietMs, char** argv) {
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
  double first = -1;
  while (first < 0) {
    if (!WaitForEvent(display, 60000)) Fail("no drawing within a minute");
    XEvent event;
    XNextEvent(display, &event);
    if (watch.Drawn(event)) first = NowMs();
  }
  const double complete = UntilStill(display, watch, quietMs, first);
  std::printf("%d %.3f %.3f\n", static_cast<int>(pid), first - started, complete - started);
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

// What shows that a key reached the target: a KeyPress on a window of ours, or a drawing on a
// window named by the target program (a Windows program paints what it got).
class Arrival {
 public:
  virtual ~Arrival() = default;
  // Handles one event; says whether it shows a key that arrived.
  virtual bool Arrived(const XEvent& event) = 0;
  // After an arrival: whatever the rest of the key brings.
  virtual void Finish(Display* display) = 0;
};

class KeyPressArrival : public Arrival {
 public:
  explicit KeyPressArrival(Window target) : target_(target) {}
  bool Arrived(const XEvent& event) override {
    return event.xany.window == target_ && event.type == KeyPress;
  }
  void Finish(Display* display) override {
    for (;;) {
      if (!WaitForEvent(display, 5000)) Fail("no key release within five seconds");
      XEvent event;
      XNextEvent(display, &event);
      if (event.xany.window == target_ && event.type == KeyRelease) return;
    }
  }

 private:
  Window target_;
};

class DrawingArrival : public Arrival {
 public:
  DrawingArrival(Display* display, const char* title) : watch_(display, title) {
    watch_.WatchExisting();
    XSync(display, False);
  }
  bool Arrived(const XEvent& event) override { return watch_.Drawn(event); }
  // The key's release and the flush of the drawing may bring more: it all ends before the next.
  void Finish(Display* display) override { UntilStill(display, watch_, 30, 0); }

 private:
  DamageWatch watch_;
};

struct ClickTimes {
  std::vector<double> fromPress;
  std::vector<double> fromRelease;
};

// A click as a person makes it: press, hold `holdMs`, release. The key may arrive on the press
// or on the release; both times are kept (negative from the release when it came first).
void TimedClick(Display* display, Arrival& arrival, double holdMs, ClickTimes& times) {
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XFlush(display);
  const double pressed = NowMs();
  double arrived = -1;
  auto handle = [&](double timeoutMs) {
    if (!WaitForEvent(display, timeoutMs)) return false;
    XEvent event;
    XNextEvent(display, &event);
    if (arrival.Arrived(event) && arrived < 0) arrived = NowMs();
    return true;
  };
  for (double left = holdMs; left > 0; left = pressed + holdMs - NowMs()) handle(left);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
  const double released = NowMs();
  while (arrived < 0) {
    if (!handle(5000)) Fail("no key arrived within five seconds");
  }
  arrival.Finish(display);
  times.fromPress.push_back(arrived - pressed);
  times.fromRelease.push_back(arrived - released);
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

int Clicks(Display* display, int count, double holdMs, int keyX, int keyY, int responderX,
           int responderY, const char* targetTitle) {
  std::unique_ptr<Arrival> arrival;
  if (targetTitle != nullptr) {
    arrival = std::make_unique<DrawingArrival>(display, targetTitle);
  } else {
    arrival = std::make_unique<KeyPressArrival>(FocusedTarget(display));
  }
  const KeyCode tap = XKeysymToKeycode(display, XK_e);
  ClickTimes key;
  ClickTimes responder;
  std::vector<double> direct;
  for (int i = 0; i < count; ++i) {
    MoveTo(display, keyX, keyY);
    TimedClick(display, *arrival, holdMs, key);

    MoveTo(display, responderX, responderY);
    TimedClick(display, *arrival, holdMs, responder);

    usleep(2000);
    const double started = NowMs();
    XTestFakeKeyEvent(display, tap, True, CurrentTime);
    XTestFakeKeyEvent(display, tap, False, CurrentTime);
    XFlush(display);
    for (;;) {
      if (!WaitForEvent(display, 5000)) Fail("no tapped key arrived within five seconds");
      XEvent event;
      XNextEvent(display, &event);
      if (arrival->Arrived(event)) break;
    }
    direct.push_back(NowMs() - started);
    arrival->Finish(display);
  }
  Report("key-press", key.fromPress);
  Report("key-release", key.fromRelease);
  Report("responder-press", responder.fromPress);
  Report("responder-release", responder.fromRelease);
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
      UntilStill(display, watch, quietMs, 0);
      XTestFakeButtonEvent(display, 1, True, CurrentTime);
      XTestFakeButtonEvent(display, 1, False, CurrentTime);
      XFlush(display);
      const double started = NowMs();
      const double last = UntilStill(display, watch, quietMs, started - 1);
      times[p].push_back(last - started);
    }
  }
  for (std::size_t p = 0; p < points.size(); ++p)
    Report(("point" + std::to_string(p)).c_str(), times[p]);
  return 0;
}

// What the server holds for the client of process `pid`: the bytes of its pixmaps, the bytes
// the server counts for all its resources, and how many windows it has.
int ServerMemory(Display* display, pid_t pid) {
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (!XResQueryExtension(display, &event, &error) || !XResQueryVersion(display, &major, &minor) ||
      major * 100 + minor < 102) {
    Fail("the X server has no X-Resource 1.2");
  }
  XResClientIdSpec everyone{None, XRES_CLIENT_ID_PID_MASK};
  long count = 0;
  XResClientIdValue* ids = nullptr;
  // The requests of version 1.2 answer Success, those of 1.0 true.
  if (XResQueryClientIds(display, 1, &everyone, &count, &ids) != Success) Fail("no client ids");
  unsigned long pixmapBytes = 0;
  long resourceBytes = 0;
  unsigned windows = 0;
  int clients = 0;
  const Atom window = XInternAtom(display, "WINDOW", False);
  for (long i = 0; i < count; ++i) {
    if (XResGetClientPid(&ids[i]) != pid) continue;
    // Each answer names the client it is about first, then the value asked for (the pid).
    [[maybe_unused]] const auto& [about, length, value] = ids[i];
    const XID client = about.client;
    ++clients;
    unsigned long bytes = 0;
    if (XResQueryClientPixmapBytes(display, client, &bytes)) pixmapBytes += bytes;
    int types = 0;
    XResType* kinds = nullptr;
    if (XResQueryClientResources(display, client, &types, &kinds)) {
      for (int t = 0; t < types; ++t) {
        if (kinds[t].resource_type == window) windows += kinds[t].count;
      }
      XFree(kinds);
    }
    XResResourceIdSpec all{None, None};
    long sizes = 0;
    XResResourceSizeValue* values = nullptr;
    if (XResQueryResourceBytes(display, client, 1, &all, &sizes, &values) == Success) {
      for (long s = 0; s < sizes; ++s) resourceBytes += values[s].size.bytes;
      XResResourceSizeValuesDestroy(sizes, values);
    }
  }
  XResClientIdsDestroy(count, ids);
  if (clients == 0) Fail("no X client of that process");
  std::printf("%lu %ld %u\n", pixmapBytes, resourceBytes, windows);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) Fail("usage: start | clicks | settle | server-memory (see the source)");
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
  if (mode == "start" && argc >= 5) {
    result = Start(display, argv[2], std::atof(argv[3]), argv + 4);
  } else if (mode == "clicks" && (argc == 8 || argc == 9)) {
    result = Clicks(display, std::atoi(argv[2]), std::atof(argv[3]), std::atoi(argv[4]),
                    std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]),
                    argc == 9 ? argv[8] : nullptr);
  } else if (mode == "settle" && argc >= 7 && argc % 2 == 1) {
    std::vector<std::pair<int, int>> points;
    for (int i = 5; i + 1 < argc; i += 2)
      points.emplace_back(std::atoi(argv[i]), std::atoi(argv[i + 1]));
    result = Settle(display, std::atoi(argv[2]), std::atof(argv[3]), argv[4], points);
  } else if (mode == "server-memory" && argc == 3) {
    result = ServerMemory(display, static_cast<pid_t>(std::atoi(argv[2])));
  } else {
    Fail("bad arguments (see the source)");
  }
  std::fflush(stdout);
  XCloseDisplay(display);
  return result;
}
