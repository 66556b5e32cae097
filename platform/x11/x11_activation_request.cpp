#include "platform/x11/x11_activation_request.h"

namespace {

constexpr long kSourcePager = 2;

}  // namespace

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
