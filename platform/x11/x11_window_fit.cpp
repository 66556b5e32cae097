#include "platform/x11/x11_window_fit.h"

#include <vector>

#include "platform/x11/x11_properties.h"
#include "platform/x11/x11_work_area.h"

X11WindowFit::X11WindowFit(Display* display, int screen, Window window)
    : display_(display),
      screen_(screen),
      window_(window),
      frameExtents_(XInternAtom(display, "_NET_FRAME_EXTENTS", False)) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window_, &attributes);
  XSelectInput(display_, window_, attributes.your_event_mask | PropertyChangeMask);
}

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
  if (!mapped_ || (event.type != MapNotify && !extentsSet)) return;
  const std::vector<long> extents = ReadLongProperty(display_, window_, frameExtents_);
  if (extents.size() < 4 && Framed()) return;
  done_ = true;
  Fit();
}

// The frame's outer corner is where the window asked for with north-west gravity, so a move
// asks for the corner's new place.
void X11WindowFit::Fit() {
  std::vector<long> extents = ReadLongProperty(display_, window_, frameExtents_);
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
