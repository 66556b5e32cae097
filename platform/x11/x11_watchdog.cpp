// The watchdog: see x11_watchdog.h.
#include "platform/x11/x11_watchdog.h"

#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <bitset>
#include <cerrno>
#include <cstdio>

namespace {

// Its one request, the release of a key, may find the key already up or the server busy with
// others' errors; nothing of that is worth a line, and the watchdog has nowhere to write one.
int IgnoreXError(Display* /*display*/, XErrorEvent* /*error*/) {
  return 0;
}

// The display is gone, and with it every key it held.
int DisplayGone(Display* /*display*/) {
  _exit(0);
}

Display* Connect() {
  XSetErrorHandler(IgnoreXError);
  XSetIOErrorHandler(DisplayGone);
  return XOpenDisplay(nullptr);
}

void ReleaseHeld(Display* display, const std::bitset<256>& held) {
  char down[32];
  XQueryKeymap(display, down);
  for (unsigned keycode = 0; keycode < held.size(); ++keycode) {
    if (held[keycode] && (down[keycode / 8] & (1 << (keycode % 8))) != 0) {
      XTestFakeKeyEvent(display, keycode, False, CurrentTime);
    }
  }
  XSync(display, False);
}

// The watchdog keeps nothing of the keyboard's but the pipe's read end, on 0 and 1, so nothing it
// opens later lands where a library writes, and stderr, for its one line.
void KeepOnlyThePipe(int readEnd, int writeEnd) {
  close(writeEnd);
  if (readEnd != 0) {
    dup2(readEnd, 0);
    close(readEnd);
  }
  dup2(0, 1);
  if (close_range(3, ~0U, 0) != 0) {
    for (int fd = 3; fd < 65536; ++fd) close(fd);
  }
}

int PidFd(pid_t pid) {
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

// However the server behaves, a termination signal ends the watchdog within this.
constexpr unsigned kEndSeconds = 2;
char notReleased[320];
volatile sig_atomic_t ending = 0;

void OnNotReleased(int /*signal*/) {
  std::size_t length = 0;
  while (notReleased[length] != '\0') ++length;
  [[maybe_unused]] const ssize_t written = write(2, notReleased, length);
  _exit(1);
}

void OnEnd(int /*signal*/) {
  ending = 1;
  alarm(kEndSeconds);
}

[[noreturn]] void RunWatchdog(int readEnd, int writeEnd, pid_t keyboard) {
  // Signals a handler of the keyboard's would take first; the keyboard's are no use here.
  for (int number : {SIGINT, SIGHUP, SIGQUIT, SIGTSTP, SIGPIPE}) signal(number, SIG_IGN);
  struct sigaction end {};
  end.sa_handler = OnEnd;
  sigemptyset(&end.sa_mask);
  sigaction(SIGTERM, &end, nullptr);
  struct sigaction notAnswering {};
  notAnswering.sa_handler = OnNotReleased;
  sigemptyset(&notAnswering.sa_mask);
  sigaction(SIGALRM, &notAnswering, nullptr);
  // A session of its own, so that what ends the keyboard's process group or session (a session
  // manager's kill of the group, a terminal's hang-up) leaves the watchdog to release the keys.
  setsid();
  KeepOnlyThePipe(readEnd, writeEnd);
  prctl(PR_SET_NAME, "osk-watchdog", 0, 0, 0);
  const char* name = XDisplayName(nullptr);
  std::snprintf(notReleased, sizeof notReleased,
                "onscreen-keyboard: the X display %.200s does not answer; Shift, Ctrl and Alt may "
                "stay held there\n",
                name != nullptr ? name : "");
  // The keyboard's end, seen even when another process holds the pipe's write end open.
  const int keyboardFd = PidFd(keyboard);
  const bool keyboardGone = keyboardFd < 0 && getppid() != keyboard;

  std::bitset<256> held;
  // Connected on the first hold: a copy that never holds a key, such as a second copy that
  // only surfaces the first, never takes a place on the display.
  Display* display = nullptr;
  while (!keyboardGone && !ending) {
    pollfd sources[] = {{0, POLLIN, 0},
                        {display != nullptr ? ConnectionNumber(display) : -1, POLLIN, 0},
                        {keyboardFd, POLLIN, 0}};
    // Without a pidfd (an older kernel), the parent is checked twice a second.
    if (poll(sources, 3, keyboardFd < 0 ? 500 : -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (sources[2].revents != 0 || (keyboardFd < 0 && getppid() != keyboard)) break;
    if (sources[1].revents != 0) {
      // Reading a broken connection ends the watchdog through DisplayGone.
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
      }
    }
    if (sources[0].revents == 0) continue;
    unsigned char records[512];
    const ssize_t count = read(0, records, sizeof records);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    // Each record is two bytes written at once, so a read never splits one.
    for (ssize_t i = 0; i + 1 < count; i += 2) {
      held[records[i]] = records[i + 1] != 0;
      if (records[i + 1] != 0 && display == nullptr) display = Connect();
    }
  }
  if (held.any() && display == nullptr) display = Connect();
  if (held.any() && display != nullptr) ReleaseHeld(display, held);
  _exit(0);
}

}  // namespace

X11Watchdog::X11Watchdog() {
  // A watchdog gone must not take the keyboard with it on the next write, nor linger as a
  // zombie: the keyboard waits for no process.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGCHLD, SIG_IGN);
}

bool X11Watchdog::Start() {
  if (started_) return false;
  started_ = true;
  return Fork();
}

bool X11Watchdog::Fork() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    std::fprintf(stderr,
                 "onscreen-keyboard: no watchdog (no pipe); a crash may leave a key held\n");
    return false;
  }
  const pid_t keyboard = getpid();
  const pid_t child = fork();
  if (child == 0) RunWatchdog(ends[0], ends[1], keyboard);
  close(ends[0]);
  if (child < 0) {
    close(ends[1]);
    std::fprintf(stderr,
                 "onscreen-keyboard: no watchdog (no process); a crash may leave a key held\n");
    return false;
  }
  pipe_ = ends[1];
  process_ = PidFd(child);
  if (process_ >= 0) fcntl(process_, F_SETFD, FD_CLOEXEC);
  return true;
}

X11Watchdog::~X11Watchdog() {
  if (pipe_ >= 0) close(pipe_);
  if (process_ >= 0) close(process_);
}

bool X11Watchdog::Replace() {
  if (pipe_ >= 0) close(pipe_);
  if (process_ >= 0) close(process_);
  pipe_ = -1;
  process_ = -1;
  return Fork();
}

void X11Watchdog::BeforeKeyDown(KeyCode keycode) {
  Tell(keycode, true);
}

void X11Watchdog::AfterKeyUp(KeyCode keycode) {
  Tell(keycode, false);
}

void X11Watchdog::Tell(KeyCode keycode, bool held) {
  if (pipe_ < 0) return;
  const unsigned char record[2] = {keycode, static_cast<unsigned char>(held ? 1 : 0)};
  while (write(pipe_, record, sizeof record) < 0 && errno == EINTR) {
  }
}
