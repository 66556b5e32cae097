#include "platform/x11/x11_above_fullscreen.h"

#include <algorithm>
#include <vector>

#include "platform/x11/x11_activation_request.h"
#include "platform/x11/x11_properties.h"

X11AboveFullscreen::X11AboveFullscreen(Display* display, Window window)
    : display_(display),
      window_(window),
      root_(DefaultRootWindow(display)),
      activeWindow_(XInternAtom(display, "_NET_ACTIVE_WINDOW", False)),
      stacking_(XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False)),
      state_(XInternAtom(display, "_NET_WM_STATE", False)),
      fullscreen_(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False)) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window_, &attributes);
  XSelectInput(display_, window_, attributes.your_event_mask | VisibilityChangeMask);
  // The window manager names the active window and the stacking order here; a window may go
  // fullscreen, or take the focus, after it came to cover the keyboard.
  XWindowAttributes rootAttributes{};
  XGetWindowAttributes(display_, root_, &rootAttributes);
  XSelectInput(display_, root_, rootAttributes.your_event_mask | PropertyChangeMask);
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
