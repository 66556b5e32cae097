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

#include "toolkit/application.h"
#include "toolkit/platform_events.h"

namespace {

int writeEnd = -1;
// However the server behaves, a termination signal ends the keyboard within this.
constexpr unsigned kEndSeconds = 2;

void OnSignal(int /*signal*/) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(writeEnd, &byte, 1);
  // The loop may be inside Xlib, waiting for a server that does not answer, and never see the
  // byte; the time limit runs from here.
  EndWithin(kEndSeconds);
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

bool IsSentByProtocol(int type) {
  return type == ClientMessage || type == ConfigureNotify || type == SelectionNotify;
}

}  // namespace

X11Host::X11Host(X11Connection& connection, X11InputServices& input, X11WindowServices& windows)
    : connection_(connection), input_(input), windows_(windows) {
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
  windows_.NameApplicationWindow(applicationWindow_, "");
}

X11Host::~X11Host() {
  aboveFullscreen_.reset();
  windowFit_.reset();
  pointerPresence_.reset();
  formWindow_.reset();
  XDestroyWindow(connection_.display(), applicationWindow_);
  XFlush(connection_.display());
}

// The window is made bare: what the window manager reads of it, and the check that it fits the
// screen, wait until it is first shown, so that a second copy, which only surfaces the first and
// ends, makes the window and asks the server nothing about it.
WindowHandle X11Host::CreateFormWindow(TForm& form) {
  formWindow_ = std::make_unique<X11FormWindow>(connection_, form, applicationWindow_);
  form_ = &form;
  windows_.KeepStyleUntilShown(formWindow_->Handle(), form.StayOnTop);
  WriteLongProperty(connection_.display(), applicationWindow_, connection_.atoms().mainWindow,
                    XA_WINDOW, {static_cast<long>(formWindow_->Handle())});
  XFlush(connection_.display());
  return formWindow_->Handle();
}

// Where the form at its dpi's scale would not fit the work area in a generous frame, the window
// manager is asked what frame it will draw (it tells that only of a window it can look at), and
// where the window would be too large in that frame it is made smaller before it is shown: the
// keypad, the lamps and the close box stay on the screen.
void X11Host::PrepareFirstShow(const TForm& form) {
  const bool takesFocus = X11WindowServices::TakesFocus(windows_.TakeKeptStyle());
  formWindow_->WriteWindowManagerHints(takesFocus);
  Display* display = connection_.display();
  const int screen = connection_.screen();
  const double scale = connection_.scale();
  if (ScaleToFit(display, screen, scale, form.ClientWidth, form.ClientHeight, std::nullopt) <
      scale) {
    const double fitting = ScaleToFit(display, screen, scale, form.ClientWidth, form.ClientHeight,
                                      RequestFrameExtents(display, screen, formWindow_->Handle()));
    if (fitting < scale) {
      connection_.LimitScale(fitting);
      formWindow_->Rescale();
      formWindow_->WriteWindowManagerHints(takesFocus);
    }
  }
}

// The watchers of the window, and what the window draws with, come with the first show: a
// second copy, which only surfaces the first, never needs them.
void X11Host::ShowFormWindow(TForm& form) {
  if (formWindow_ == nullptr) form.Handle();
  if (formWindow_ == nullptr) return;
  if (pointerPresence_ == nullptr) {
    PrepareFirstShow(form);
    pointerPresence_ = std::make_unique<X11PointerPresence>(
        connection_.display(), formWindow_->Handle(), connection_.Scaled(form.ClientWidth),
        connection_.Scaled(form.ClientHeight),
        [this](bool inside) { input_.SetPointerInside(inside); });
    windowFit_ = std::make_unique<X11WindowFit>(connection_.display(), connection_.screen(),
                                                formWindow_->Handle());
    if (form.StayOnTop) {
      aboveFullscreen_ =
          std::make_unique<X11AboveFullscreen>(connection_.display(), formWindow_->Handle());
    }
  }
  formWindow_->Show();
  // The window, and the paint buffer made with the first show: a server that could not make
  // either says so here.
  if (connection_.CreationFailed()) {
    throw std::runtime_error("the X display " + connection_.name() +
                             " could not create the keyboard window");
  }
}

// Every line the program writes starts with its command's name, as the other reports do; the
// window's caption is no name a terminal user would know the line by.
void X11Host::ShowErrorMessage(const std::string& /*caption*/, const std::string& message) {
  std::fprintf(stderr, "onscreen-keyboard: %s\n", message.c_str());
}

void X11Host::HandleEvent(XEvent& event) {
  // Another client's XSendEvent can claim anything: a click, the window destroyed or unmapped, the
  // pointer gone. Only what the protocols deliver that way is taken: client messages (the window
  // manager's WM_DELETE_WINDOW and pings), the window manager's ConfigureNotify after a move, and a
  // selection owner's reply.
  if (event.xany.send_event && !IsSentByProtocol(event.type)) return;
  if (windows_.HandleTokenEvent(event)) return;
  if (input_.HandleEvent(event)) return;
  if (pointerPresence_ != nullptr) pointerPresence_->Observe(event);
  if (windowFit_ != nullptr) windowFit_->Observe(event);
  if (aboveFullscreen_ != nullptr) aboveFullscreen_->Observe(event);
  if (formWindow_ != nullptr) formWindow_->HandleEvent(event);
}

void X11Host::WaitForInput(TApplication& application) {
  pollfd sources[] = {{ConnectionNumber(connection_.display()), POLLIN, 0},
                      {quitSignals_.fd(), POLLIN, 0},
                      {input_.WatchdogFd(), POLLIN, 0}};
  // Only while the window manager has not yet mapped the window does the loop wake by itself;
  // once it has, an idle keyboard sleeps until the server or a signal has something for it.
  const bool awaitingMap = formWindow_ != nullptr && formWindow_->AwaitingFirstMap();
  const int ready = poll(sources, 3, awaitingMap ? kMapRetryMilliseconds : -1);
  if (ready < 0 && errno != EINTR) {
    quitRequested_ = true;
    return;
  }
  if (ready == 0 && awaitingMap) formWindow_->RequestMapAgain();
  if (ready > 0 && sources[2].revents != 0) input_.ReplaceWatchdog();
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
    // Forked once the first paint is on the screen, the watchdog delays no part of the start,
    // and few pages of the process are written after it and so copied.
    if (formWindow_ != nullptr && formWindow_->OnScreen()) input_.StartWatchdog();
    // What the window manager's events asked of the server comes after the paint they came with,
    // and only once the window is viewable: until the window manager has mapped the window in
    // its frame it may hold the server grabbed, and a question would keep the paint that shows
    // waiting.
    if (formWindow_ != nullptr && formWindow_->Viewable()) {
      if (pointerPresence_ != nullptr) pointerPresence_->CatchUp();
      if (windowFit_ != nullptr) windowFit_->CatchUp();
      if (formWindow_->OnScreen()) input_.PrepareToSend();
    }
    if (XPending(display) > 0) continue;
    ReleaseSpareEventQueue(display);
    WaitForInput(application);
  }
  XFlush(display);
}
