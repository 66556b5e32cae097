// Sends a window a click that never came from the pointer: ButtonPress and ButtonRelease of
// button 1 at a point inside it, through XSendEvent, as a hostile client could.
//   x11_send_click WINDOW_ID X Y

#include <X11/Xlib.h>

#include <cstdlib>
#include <initializer_list>

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const int x = std::atoi(argv[2]);
  const int y = std::atoi(argv[3]);
  for (int type : {MotionNotify, ButtonPress, ButtonRelease}) {
    XEvent event{};
    if (type == MotionNotify) {
      event.xmotion = {};
      event.xmotion.type = type;
      event.xmotion.window = window;
      event.xmotion.x = x;
      event.xmotion.y = y;
      event.xmotion.state = Button1Mask;
      event.xmotion.same_screen = True;
    } else {
      event.xbutton.type = type;
      event.xbutton.window = window;
      event.xbutton.root = DefaultRootWindow(display);
      event.xbutton.x = x;
      event.xbutton.y = y;
      event.xbutton.button = Button1;
      event.xbutton.same_screen = True;
    }
    const long mask = type == ButtonPress     ? ButtonPressMask
                      : type == ButtonRelease ? ButtonReleaseMask
                                              : Button1MotionMask;
    XSendEvent(display, window, False, mask, &event);
  }
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
