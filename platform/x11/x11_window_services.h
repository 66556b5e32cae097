// The window and token calls of the single-instance guard on X11: the token as a selection of
// the display, and the class, text and state of the application and keyboard windows.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "platform/x11/x11_connection.h"
#include "toolkit/window_services.h"

// The guard's window and token calls on X11. The token is a selection of this display, owned by
// a window of this process, so it goes when the process goes. A window's class and text are
// properties of our own, and an application window names the keyboard window it stands for, on
// which showing, raising and the minimized state act.
class X11WindowServices : public WindowServices {
 public:
  explicit X11WindowServices(X11Connection& connection) : connection_(connection) {}
  X11WindowServices(const X11WindowServices&) = delete;
  X11WindowServices& operator=(const X11WindowServices&) = delete;
  ~X11WindowServices() override;

  TokenHandle CreateMutexA(const void* attributes, bool initialOwner, const char* name) override;
  std::uint32_t GetLastError() override { return lastError_; }
  bool SetWindowTextA(WindowHandle window, const char* text) override;
  std::string GetWindowTextA(WindowHandle window) override;
  WindowHandle FindWindowA(const char* className, const char* windowName) override;
  bool IsIconic(WindowHandle window) override;
  bool ShowWindow(WindowHandle window, int command) override;
  bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int cx, int cy,
                    unsigned flags) override;
  long SetWindowLongA(WindowHandle window, int index, long value) override;

  // The window another copy is to find, with the text it was made with: named on the token's
  // owner window, so that a copy started beside this one reads where it is instead of looking
  // at every top-level window.
  void NameApplicationWindow(Window window, const std::string& text);

  // Until the keyboard window is first shown, its extended style stays here, and the window
  // manager's hints that carry it are written with the others on that show: a copy that ends
  // without showing its window asks nothing of the server for it. The window starts out taking
  // no focus, and topmost where it is to stay on top.
  void KeepStyleUntilShown(Window window, bool stayOnTop);
  // The style kept for the window, which from now on is the server's to hold.
  long TakeKeptStyle();
  // Of an extended style, whether the window it is of takes the keyboard focus.
  static bool TakesFocus(long style) { return (style & kWsExNoActivate) == 0; }

  // Answers another client's request for the token's contents, and takes the token back at once
  // when another client destroys its owner window or takes the selection; says whether the event
  // was one of those.
  bool HandleTokenEvent(const XEvent& event);

 private:
  // Makes a window to own the token, watched for its destruction, naming the application window.
  void CreateTokenOwner();
  // Whether `window` has the class and the text FindWindowA asks for; of a match, keeps the
  // keyboard window it names for the calls that follow.
  bool Matches(Window window, const char* className, const char* windowName);

  // The window that the calls act on: the keyboard window an application window names, or the
  // window itself.
  Window Target(WindowHandle window) const;
  // Raises the keyboard window, restoring it when minimized, through the window manager.
  void Surface(Window target);

  X11Connection& connection_;
  Window tokenOwner_ = None;
  // The token this copy holds, None until the guard found it free.
  Atom heldToken_ = None;
  Window applicationWindow_ = None;
  std::string applicationText_;
  // The owner window of the token another copy held when this one asked for it.
  Window otherOwner_ = None;
  std::uint32_t lastError_ = 0;
  // The window FindWindowA found last, and the keyboard window it named then, which the calls
  // that follow on it act on.
  Window found_ = None;
  Window foundTarget_ = None;
  Window styleKeptOf_ = None;
  long keptStyle_ = 0;
};
