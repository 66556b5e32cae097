#include "platform/x11/x11_pointer_presence.h"

X11PointerPresence::X11PointerPresence(Display* display, Window window,
                                       std::function<void(bool)> changed)
    : display_(display),
      window_(window),
      root_(DefaultRootWindow(display)),
      frame_(window),
      changed_(std::move(changed)) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window_, &attributes);
  root_ = attributes.root;
  width_ = attributes.width;
  height_ = attributes.height;
  XSelectInput(display_, window_, attributes.your_event_mask | EnterWindowMask | LeaveWindowMask);
}

// The frame is the window's ancestor that is a child of the root; without a window manager it
// is the window itself.
void X11PointerPresence::FindFrame() {
  Window current = window_;
  for (;;) {
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, current, &root, &parent, &children, &count)) break;
    if (children != nullptr) XFree(children);
    if (parent == root || parent == None) break;
    current = parent;
  }
  frame_ = current;
  if (frame_ != window_) XSelectInput(display_, frame_, EnterWindowMask | LeaveWindowMask);
}

void X11PointerPresence::Update() {
  Window root = None;
  Window child = None;
  int rootX = 0;
  int rootY = 0;
  int x = 0;
  int y = 0;
  unsigned mask = 0;
  const bool sameScreen =
      XQueryPointer(display_, root_, &root, &child, &rootX, &rootY, &x, &y, &mask);
  Set(sameScreen && child != None && child == frame_);
}

void X11PointerPresence::Set(bool inside) {
  if (inside == inside_) return;
  inside_ = inside;
  changed_(inside);
}

void X11PointerPresence::Observe(const XEvent& event) {
  const Window window = event.xany.window;
  switch (event.type) {
    case ReparentNotify:
      if (event.xreparent.window == window_) {
        FindFrame();
        Update();
      }
      break;
    case EnterNotify:
    case LeaveNotify:
      // Into or out of a child (the hand-cursor areas, or the window within its frame): the
      // pointer is as inside as it was, and a clicking user crosses those with every key.
      if ((window == window_ || window == frame_) && event.xcrossing.detail != NotifyInferior) {
        Update();
      }
      break;
    case ButtonPress:
      if (window == window_) Set(true);
      break;
    case ButtonRelease:
      // Released over the window itself, the pointer is inside; only elsewhere is the server
      // asked, so a fast clicker's releases cost no round trip each.
      if (window == window_) {
        const XButtonEvent& release = event.xbutton;
        const bool over = release.same_screen && release.x >= 0 && release.y >= 0 &&
                          release.x < width_ && release.y < height_;
        if (over) {
          Set(true);
        } else {
          Update();
        }
      }
      break;
    case UnmapNotify:
      if (event.xunmap.window == window_) Set(false);
      break;
    default:
      break;
  }
}
