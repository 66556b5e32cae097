// What the keyboard asks of the window manager: see x11_window_manager.h.
#include "platform/x11/x11_window_manager.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/x11/x11_connection.h"

namespace {

constexpr long kSourcePager = 2;

// The part of the screen that windows may cover: the window manager's _NET_WORKAREA for the
// current desktop, else the whole screen.
struct X11Area {
  int x;
  int y;
  int width;
  int height;
};

X11Area ReadWorkArea(Display* display, int screen) {
  const Window root = RootWindow(display, screen);
  const X11Area whole{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
  // Both in one round trip.
  X11PropertyRead areasRead(display, root, XInternAtom(display, "_NET_WORKAREA", False));
  X11PropertyRead currentRead(display, root, XInternAtom(display, "_NET_CURRENT_DESKTOP", False));
  const std::vector<long> areas = areasRead.TakeLongs();
  const std::vector<long> current = currentRead.TakeLongs();
  const std::size_t desktop = current.empty() ? 0 : static_cast<std::size_t>(current[0]);
  if (areas.size() < 4 * (desktop + 1)) return whole;
  const X11Area area{static_cast<int>(areas[4 * desktop]), static_cast<int>(areas[4 * desktop + 1]),
                     static_cast<int>(areas[4 * desktop + 2]),
                     static_cast<int>(areas[4 * desktop + 3])};
  return area.width > 0 && area.height > 0 ? area : whole;
}

int FitAxis(int start, int length, int areaStart, int areaLength) {
  const int end = areaStart + areaLength;
  if (start + length > end) start = end - length;
  return std::max(start, areaStart);
}

// Where an outer rectangle at `place` goes to lie wholly inside `area`, moved the least
// distance; where it is larger than the area, its top-left corner stays inside.
X11Area FitInto(const X11Area& place, const X11Area& area) {
  return {FitAxis(place.x, place.width, area.x, area.width),
          FitAxis(place.y, place.height, area.y, area.height), place.width, place.height};
}

// How long the keyboard waits for the window manager to say what frame it will draw: far more
// than the window managers tried take (metacity, the slowest, 40 ms on a busy machine), and
// short enough not to hold up a start by much where one names the request and never answers it
// (fluxbox).
constexpr int kFrameExtentsMilliseconds = 250;

struct PropertyOfWindow {
  Window window;
  Atom property;
};

// Called with Xlib's lock held: it may look at the event and nothing else.
Bool IsChangeOf(Display* /*display*/, XEvent* event, XPointer wanted) {
  const auto& change = *reinterpret_cast<const PropertyOfWindow*>(wanted);
  return event->type == PropertyNotify && event->xproperty.window == change.window &&
         event->xproperty.atom == change.property;
}

bool Supports(Display* display, Window root, Atom feature) {
  const std::vector<long> supported =
      ReadLongProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False));
  return std::find(supported.begin(), supported.end(), static_cast<long>(feature)) !=
         supported.end();
}

bool WindowManagerRuns(Display* display, Window root) {
  const std::vector<long> check =
      ReadLongProperty(display, root, XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False));
  return !check.empty() && check[0] != 0;
}

// The largest scale at which `width` by `height` layout pixels fit into `room` desktop pixels.
double ScaleInto(int width, int height, int roomWidth, int roomHeight) {
  return std::min(static_cast<double>(roomWidth) / width, static_cast<double>(roomHeight) / height);
}

}  // namespace

std::string WindowManagerName(Display* display) {
  const std::vector<long> check = ReadLongProperty(
      display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False));
  if (check.empty() || check[0] == 0) return {};
  return ReadTextProperty(display, static_cast<Window>(check[0]),
                          XInternAtom(display, "_NET_WM_NAME", False))
      .value_or("");
}

std::optional<X11FrameExtents> RequestFrameExtents(Display* display, int screen, Window window) {
  const Window root = RootWindow(display, screen);
  if (!WindowManagerRuns(display, root)) return X11FrameExtents{};
  const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  const Atom frameExtents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  if (!Supports(display, root, request)) return std::nullopt;
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  XSelectInput(display, window, attributes.your_event_mask | PropertyChangeMask);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = request;
  event.xclient.format = 32;
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
  // Only the answer is taken from the queue; every other event stays in it for the loop.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kFrameExtentsMilliseconds);
  PropertyOfWindow wanted{window, frameExtents};
  for (;;) {
    XEvent answer{};
    if (XCheckIfEvent(display, &answer, IsChangeOf, reinterpret_cast<XPointer>(&wanted))) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd server{ConnectionNumber(display), POLLIN, 0};
    poll(&server, 1, static_cast<int>(left.count()) + 1);
  }
  std::vector<long> extents = ReadLongProperty(display, window, frameExtents);
  extents.resize(4, 0);
  return X11FrameExtents{static_cast<int>(extents[0]), static_cast<int>(extents[1]),
                         static_cast<int>(extents[2]), static_cast<int>(extents[3])};
}

double ScaleToFit(Display* display, int screen, double desktopScale, int width, int height,
                  const std::optional<X11FrameExtents>& frame) {
  // A frame the window manager has not told of: room for a generous one, grown with the form,
  // as stock themes draw borders of 1 to 6 pixels and title bars of 18 to 40.
  constexpr double kGuessedFrameWidth = 16;
  constexpr double kGuessedFrameHeight = 40;
  const auto scaled = [](double length, double scale) {
    return static_cast<int>(std::lround(length * scale));
  };
  const int frameWidth =
      frame ? frame->left + frame->right : scaled(kGuessedFrameWidth, desktopScale);
  const int frameHeight =
      frame ? frame->top + frame->bottom : scaled(kGuessedFrameHeight, desktopScale);
  const X11Area area = ReadWorkArea(display, screen);
  if (scaled(width, desktopScale) + frameWidth <= area.width &&
      scaled(height, desktopScale) + frameHeight <= area.height) {
    return desktopScale;
  }
  const double intoArea =
      ScaleInto(width, height, area.width - frameWidth, area.height - frameHeight);
  const double intoScreen = ScaleInto(width, height, DisplayWidth(display, screen) - frameWidth,
                                      DisplayHeight(display, screen) - frameHeight);
  // A keyboard too small to read is no use either: never below the scale of 48 dpi, the least
  // Xft.dpi taken, whatever the screen.
  constexpr double kLeastScale = 0.5;
  return std::max(kLeastScale,
                  std::min(desktopScale, std::max(intoArea, std::min(1.0, intoScreen))));
}

void AskToRaiseAsPager(Display* display, Window window, Atom netActiveWindow) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = netActiveWindow;
  event.xclient.format = 32;
  event.xclient.data.l[0] = kSourcePager;
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

X11WindowFit::X11WindowFit(Display* display, int screen, Window window)
    : display_(display),
      screen_(screen),
      window_(window),
      frameExtents_(XInternAtom(display, "_NET_FRAME_EXTENTS", False)) {}

bool X11WindowFit::Framed() const {
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display_, window_, &root, &parent, &children, &count)) return false;
  if (children != nullptr) XFree(children);
  return parent != root;
}

void X11WindowFit::Observe(const XEvent& event) {
  if (done_ || event.xany.window != window_) return;
  if (event.type == MapNotify) mapped_ = true;
  const bool extentsSet = event.type == PropertyNotify && event.xproperty.atom == frameExtents_;
  if (mapped_ && (event.type == MapNotify || extentsSet)) due_ = true;
}

void X11WindowFit::CatchUp() {
  if (done_ || !due_) return;
  due_ = false;
  std::vector<long> extents = ReadLongProperty(display_, window_, frameExtents_);
  if (extents.size() < 4 && Framed()) return;
  done_ = true;
  Fit(std::move(extents));
}

// The frame's outer corner is where the window asked for with north-west gravity, so a move
// asks for the corner's new place.
void X11WindowFit::Fit(std::vector<long> extents) {
  extents.resize(4, 0);
  const long left = extents[0], right = extents[1], top = extents[2], bottom = extents[3];
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window_, &attributes)) return;
  int x = 0;
  int y = 0;
  Window child = None;
  XTranslateCoordinates(display_, window_, attributes.root, 0, 0, &x, &y, &child);
  const X11Area outer{x - static_cast<int>(left), y - static_cast<int>(top),
                      attributes.width + static_cast<int>(left + right),
                      attributes.height + static_cast<int>(top + bottom)};
  const X11Area fitted = FitInto(outer, ReadWorkArea(display_, screen_));
  if (fitted.x == outer.x && fitted.y == outer.y) return;
  XMoveWindow(display_, window_, fitted.x, fitted.y);
  XFlush(display_);
}

X11AboveFullscreen::X11AboveFullscreen(Display* display, Window window)
    : display_(display),
      window_(window),
      root_(DefaultRootWindow(display)),
      activeWindow_(XInternAtom(display, "_NET_ACTIVE_WINDOW", False)),
      stacking_(XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False)),
      state_(XInternAtom(display, "_NET_WM_STATE", False)),
      fullscreen_(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False)) {
  // The window manager names the active window and the stacking order here; a window may go
  // fullscreen, or take the focus, after it came to cover the keyboard. Nothing else of this
  // client selects events on the root window, so the mask is set, not read and added to.
  XSelectInput(display_, root_, PropertyChangeMask);
}

bool X11AboveFullscreen::ActiveWindowIsFullscreen() const {
  const std::vector<long> active = ReadLongProperty(display_, root_, activeWindow_);
  if (active.empty() || active[0] == 0) return false;
  const std::vector<long> states =
      ReadLongProperty(display_, static_cast<Window>(active[0]), state_);
  return std::find(states.begin(), states.end(), static_cast<long>(fullscreen_)) != states.end();
}

// Only a fullscreen window is raised over: the keyboard stays among ordinary windows that stay
// on top as the window manager stacks them.
void X11AboveFullscreen::Observe(const XEvent& event) {
  if (event.type == VisibilityNotify && event.xvisibility.window == window_) {
    obscured_ = event.xvisibility.state != VisibilityUnobscured;
    asked_ = false;
  } else if (event.type != PropertyNotify || event.xproperty.window != root_ ||
             (event.xproperty.atom != activeWindow_ && event.xproperty.atom != stacking_)) {
    return;
  }
  // Once for each time the window is covered: where the window manager does not raise it (as
  // openbox does not), asking again would only restack the same windows in a loop.
  if (!obscured_ || asked_ || !ActiveWindowIsFullscreen()) return;
  asked_ = true;
  AskToRaiseAsPager(display_, window_, activeWindow_);
}
