// The host loop on Wayland: the compositor's events, the quit signals and the other copies'
// requests to come back, one poll() for all of them and no wake-up while idle.
#include "platform/wayland/wayland_host.h"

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

int signalWrite = -1;

void OnSignal(int /*signal*/) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(signalWrite, &byte, 1);
  errno = saved;
}

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

}  // namespace

// SIGTERM, SIGINT and SIGHUP become a byte on a pipe the loop waits on, so a keyboard ended by a
// signal still closes the usual way and releases its keys.
WaylandHost::WaylandHost(WaylandConnection& connection, WaylandInputServices& input,
                         WaylandWindowServices& windows)
    : connection_(connection), input_(input), windows_(windows) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("no pipe for signals");
  signalRead_ = ends[0];
  signalWrite = ends[1];
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kQuitSignals) sigaction(signal, &action, nullptr);
  // A compositor gone while a request is written must end the loop, not the process.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);
}

WaylandHost::~WaylandHost() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  for (int signal : kQuitSignals) sigaction(signal, &action, nullptr);
  surface_.reset();
  connection_.Flush();
  close(signalRead_);
  close(signalWrite);
  signalWrite = -1;
}

WindowHandle WaylandHost::CreateFormWindow(TForm& form) {
  surface_ = std::make_unique<WaylandFormSurface>(connection_, form);
  form_ = &form;
  return WaylandWindowServices::kFormWindow;
}

void WaylandHost::ShowFormWindow(TForm& form) {
  if (surface_ == nullptr) form.Handle();
  if (surface_ != nullptr) surface_->Show();
}

void WaylandHost::ShowErrorMessage(const std::string& caption, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", caption.empty() ? "onscreen-keyboard" : caption.c_str(),
               message.c_str());
}

void WaylandHost::WaitForInput(TApplication& application) {
  connection_.PrepareToSleep();
  if (!connection_.Flush()) throw std::runtime_error(connection_.Failure());
  pollfd sources[] = {{wl_display_get_fd(connection_.display()), POLLIN, 0},
                      {signalRead_, POLLIN, 0},
                      {windows_.ComeBackSocket(), POLLIN, 0}};
  const nfds_t count = windows_.ComeBackSocket() >= 0 ? 3 : 2;
  const int ready = poll(sources, count, -1);
  if (ready < 0 && errno != EINTR) throw std::runtime_error("the message loop could not wait");
  if ((sources[0].revents & (POLLERR | POLLHUP)) != 0 && (sources[0].revents & POLLIN) == 0) {
    throw std::runtime_error(connection_.Failure());
  }
  if ((sources[0].revents & POLLIN) != 0 && !connection_.DispatchReady()) {
    throw std::runtime_error(connection_.Failure());
  }
  char bytes[16];
  bool signalled = false;
  while (read(signalRead_, bytes, sizeof bytes) > 0) signalled = true;
  if (signalled) {
    if (TForm* form = application.MainForm(); form != nullptr && surface_ != nullptr) {
      InputClose(*form);
    } else {
      PostQuit();
    }
  }
  if (windows_.TakeComeBackRequests() && surface_ != nullptr) surface_->Show();
}

void WaylandHost::RunMessageLoop(TApplication& application) {
  while (!quitRequested_) {
    if (wl_display_dispatch_pending(connection_.display()) < 0) {
      throw std::runtime_error(connection_.Failure());
    }
    if (quitRequested_) break;
    if (input_.TakeLockChange() && form_ != nullptr) InputLockStateChange(*form_);
    if (surface_ != nullptr) surface_->PaintIfNeeded();
    // The virtual keyboard comes once the keyboard is on the screen: a second copy, which shows
    // nothing, never makes one, and reading the keymap waits until the user can see the keys.
    // The first picture is sent before that: compiling a keymap takes longer than drawing the
    // whole keyboard, and nothing can be typed before the user sees a key to click.
    if (surface_ != nullptr && surface_->Painted() && !input_.Started()) {
      if (!connection_.Flush()) throw std::runtime_error(connection_.Failure());
      input_.Start();
    }
    WaitForInput(application);
  }
  connection_.Flush();
}
