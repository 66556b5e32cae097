// The watchdog: see x11_watchdog.h.
#include "platform/x11/x11_watchdog.h"

#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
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

// The watchdog keeps nothing of the keyboard's but the pipe's read end, on 0, 1 and 2 alike, so
// nothing it opens later lands where a library writes its complaints, and such a write fails.
void KeepOnlyThePipe(int readEnd, int writeEnd) {
  close(writeEnd);
  if (readEnd != 0) {
    dup2(readEnd, 0);
    close(readEnd);
  }
  dup2(0, 1);
  dup2(0, 2);
  if (close_range(3, ~0U, 0) != 0) {
    for (int fd = 3; fd < 65536; ++fd) close(fd);
  }
}

[[noreturn]] void RunWatchdog(int readEnd, int writeEnd) {
  KeepOnlyThePipe(readEnd, writeEnd);
  // A signal meant for the terminal's programs is the keyboard's to handle; the watchdog ends
  // with the keyboard, right after it.
  for (int number : {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGTSTP, SIGPIPE}) signal(number, SIG_IGN);
  prctl(PR_SET_NAME, "osk-watchdog", 0, 0, 0);

  std::bitset<256> held;
  // Connected on the first hold: a copy that never holds a key, such as a second copy that
  // only surfaces the first, never takes a place on the display.
  Display* display = nullptr;
  for (;;) {
    pollfd sources[] = {{0, POLLIN, 0},
                        {display != nullptr ? ConnectionNumber(display) : -1, POLLIN, 0}};
    if (poll(sources, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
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
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    std::fprintf(stderr,
                 "onscreen-keyboard: no watchdog (no pipe); a crash may leave a key held\n");
    return;
  }
  const pid_t child = fork();
  if (child == 0) RunWatchdog(ends[0], ends[1]);
  close(ends[0]);
  if (child < 0) {
    close(ends[1]);
    std::fprintf(stderr,
                 "onscreen-keyboard: no watchdog (no process); a crash may leave a key held\n");
    return;
  }
  pipe_ = ends[1];
  // A watchdog gone must not take the keyboard with it on the next write, nor linger as a
  // zombie: the keyboard starts no other process to wait for.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGCHLD, SIG_IGN);
}

X11Watchdog::~X11Watchdog() {
  if (pipe_ >= 0) close(pipe_);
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
