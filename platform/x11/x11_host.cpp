// The application object's desktop on X11: see x11_host.h.
#include "platform/x11/x11_host.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "platform/x11/x11_window_services.h"
#include "toolkit/application.h"
#include "toolkit/platform_events.h"

namespace {

int writeEnd = -1;

void OnSignal(int /*signal*/) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(writeEnd, &byte, 1);
  errno = saved;
}

}  // namespace

X11QuitSignals::X11QuitSignals() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("no pipe for signals");
  readEnd_ = ends[0];
  writeEnd = ends[1];
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

X11QuitSignals::~X11QuitSignals() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  close(readEnd_);
  close(writeEnd);
  writeEnd = -1;
}

bool X11QuitSignals::Take() {
  char bytes[16];
  bool any = false;
  while (read(readEnd_, bytes, sizeof bytes) > 0) any = true;
  return any;
}

namespace {

constexpr int kMapRetryMilliseconds = 250;

bool IsPointerEvent(int type) {
  return type == ButtonPress || type == ButtonRelease || type == MotionNotify ||
         type == EnterNotify || type == LeaveNotify;
}

}  // namespace

X11Host::X11Host(X11Connection& connection, X11InputServices& input)
    : connection_(connection), input_(input) {
  Display* display = connection_.display();
  // Never mapped, so no window manager reparents it and it stays a child of the root window,
  // where FindWindowA looks.
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  applicationWindow_ = XCreateWindow(display, connection_.root(), -1, -1, 1, 1, 0, 0, InputOnly,
                                     CopyFromParent, CWOverrideRedirect, &attributes);
  const X11Atoms& atoms = connection_.atoms();
  WriteTextProperty(display, applicationWindow_, atoms.windowClass, XA_STRING,
                    kApplicationWindowClass);
  WriteTextProperty(display, applicationWindow_, atoms.windowText, atoms.utf8String, "");
  WriteLongProperty(display, applicationWindow_, atoms.netWmPid, XA_CARDINAL,
                    {static_cast<long>(getpid())});
}

X11Host::~X11Host() {
  aboveFullscreen_.reset();
  windowFit_.reset();
  pointerPresence_.reset();
  formWindow_.reset();
  XDestroyWindow(connection_.display(), applicationWindow_);
  XFlush(connection_.display());
}

// Where the form at its dpi's scale would be wider or taller than the work area, it is made
// smaller until it fits: the keypad, the lamps and the close box stay on the screen.
WindowHandle X11Host::CreateFormWindow(TForm& form) {
  connection_.LimitScale(LargestScaleThatFits(connection_.display(), connection_.screen(),
                                              form.ClientWidth, form.ClientHeight));
  formWindow_ = std::make_unique<X11FormWindow>(connection_, form, applicationWindow_);
  if (connection_.CreationFailed()) {
    throw std::runtime_error("the X display " + connection_.name() +
                             " could not create the keyboard window");
  }
  form_ = &form;
  pointerPresence_ = std::make_unique<X11PointerPresence>(
      connection_.display(), formWindow_->Handle(),
      [this](bool inside) { input_.SetPointerInside(inside); });
  windowFit_ = std::make_unique<X11WindowFit>(connection_.display(), connection_.screen(),
                                              formWindow_->Handle());
  if (form.StayOnTop) {
    aboveFullscreen_ =
        std::make_unique<X11AboveFullscreen>(connection_.display(), formWindow_->Handle());
  }
  WriteLongProperty(connection_.display(), applicationWindow_, connection_.atoms().mainWindow,
                    XA_WINDOW, {static_cast<long>(formWindow_->Handle())});
  XFlush(connection_.display());
  return formWindow_->Handle();
}

void X11Host::ShowFormWindow(TForm& form) {
  if (formWindow_ == nullptr) form.Handle();
  if (formWindow_ != nullptr) formWindow_->Show();
}

void X11Host::ShowErrorMessage(const std::string& caption, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", caption.empty() ? "onscreen-keyboard" : caption.c_str(),
               message.c_str());
}

void X11Host::HandleEvent(XEvent& event) {
  if (X11WindowServices::AnswerTokenRequest(connection_.display(), event)) return;
  if (input_.HandleEvent(event)) return;
  // Clicks come from the pointer: another client's XSendEvent must not type a key or hold one.
  if (event.xany.send_event && IsPointerEvent(event.type)) return;
  if (pointerPresence_ != nullptr) pointerPresence_->Observe(event);
  if (windowFit_ != nullptr) windowFit_->Observe(event);
  if (aboveFullscreen_ != nullptr) aboveFullscreen_->Observe(event);
  if (formWindow_ != nullptr) formWindow_->HandleEvent(event);
}

void X11Host::WaitForInput(TApplication& application) {
  pollfd sources[] = {{ConnectionNumber(connection_.display()), POLLIN, 0},
                      {quitSignals_.fd(), POLLIN, 0}};
  // Only while the window manager has not yet mapped the window does the loop wake by itself;
  // once it has, an idle keyboard sleeps until the server or a signal has something for it.
  const bool awaitingMap = formWindow_ != nullptr && formWindow_->AwaitingFirstMap();
  const int ready = poll(sources, 2, awaitingMap ? kMapRetryMilliseconds : -1);
  if (ready < 0 && errno != EINTR) {
    quitRequested_ = true;
    return;
  }
  if (ready == 0 && awaitingMap) formWindow_->RequestMapAgain();
  if (quitSignals_.Take()) {
    if (TForm* form = application.MainForm(); form != nullptr && formWindow_ != nullptr) {
      InputClose(*form);
    } else {
      PostQuit();
    }
  }
}

void X11Host::RunMessageLoop(TApplication& application) {
  Display* display = connection_.display();
  while (!quitRequested_) {
    while (!quitRequested_ && XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      HandleEvent(event);
      // Without its window the keyboard is no use and would only keep the next start from
      // showing one; what it holds is released on the way out.
      if (formWindow_ != nullptr && formWindow_->Destroyed()) {
        throw std::runtime_error("another client destroyed the keyboard window");
      }
    }
    if (quitRequested_) break;
    if (input_.TakeLockChange() && form_ != nullptr) {
      InputLockStateChange(*form_);
    }
    if (formWindow_ != nullptr) formWindow_->PaintIfNeeded();
    if (XPending(display) > 0) continue;
    ReleaseSpareEventQueue(display);
    WaitForInput(application);
  }
  XFlush(display);
}
