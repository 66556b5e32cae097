// One copy per Wayland session: the lock file, the running copy's title beside it, and the
// socket through which a second copy asks the running one to come back to the top.
#include "platform/wayland/wayland_window_services.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "toolkit/application.h"

namespace {

constexpr std::size_t kMaxWindowText = 255;
constexpr char kComeBack = 'R';

// The compositor's socket name as part of a file name: WAYLAND_DISPLAY may be a path.
std::string FileNameOf(const std::string& displayName) {
  std::string name;
  for (char c : displayName) name += (c == '/' ? '_' : c);
  return name;
}

std::string RuntimeDirectory() {
  const char* directory = std::getenv("XDG_RUNTIME_DIR");
  if (directory == nullptr || *directory == '\0') {
    throw std::runtime_error(
        "XDG_RUNTIME_DIR is not set, so the keyboard cannot tell whether it "
        "already runs in this session");
  }
  return directory;
}

sockaddr_un AddressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path)
    throw std::runtime_error("the path " + path + " is too long for a socket");
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

}  // namespace

WaylandWindowServices::WaylandWindowServices(const std::string& displayName) {
  const std::string base = RuntimeDirectory() + "/onscreen-keyboard-" + FileNameOf(displayName);
  lockPath_ = base + ".lock";
  socketPath_ = base + ".sock";
}

WaylandWindowServices::~WaylandWindowServices() {
  if (listener_ >= 0) {
    close(listener_);
    unlink(socketPath_.c_str());
  }
  // The lock goes with its descriptor; the file stays, so that no copy starting now can take a
  // lock on a file another is about to remove.
  if (lockFd_ >= 0) close(lockFd_);
}

// The name the guard gives is the title, which is the same for every copy: the file is named
// for the session alone, and holds the title for the running copy to be found by.
TokenHandle WaylandWindowServices::CreateMutexA(const void* /*attributes*/, bool /*initialOwner*/,
                                                const char* name) {
  if (lockFd_ < 0) {
    lockFd_ = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd_ < 0) {
      throw std::runtime_error("cannot open " + lockPath_ + ": " + std::strerror(errno));
    }
  }
  if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    lastError_ = errno == EWOULDBLOCK ? kErrorAlreadyExists : kErrorAccessDenied;
    return 1;
  }
  lastError_ = 0;
  const std::string title = name != nullptr ? name : "";
  if (ftruncate(lockFd_, 0) == 0) {
    [[maybe_unused]] const ssize_t written = pwrite(lockFd_, title.data(), title.size(), 0);
  }
  // Ours alone now that the lock is held: a socket left by a copy that was killed goes first.
  unlink(socketPath_.c_str());
  listener_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  const sockaddr_un address = AddressOf(socketPath_);
  if (listener_ < 0 ||
      bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (listener_ >= 0) close(listener_);
    listener_ = -1;
  }
  return 1;
}

bool WaylandWindowServices::SetWindowTextA(WindowHandle window, const char* text) {
  std::string& target = window == kFormWindow ? formText_ : applicationText_;
  target = text == nullptr ? "" : text;
  return window == kApplicationWindow || window == kFormWindow;
}

std::string WaylandWindowServices::GetWindowTextA(WindowHandle window) {
  std::string text = window == kFormWindow ? formText_ : applicationText_;
  if (window != kApplicationWindow && window != kFormWindow) text.clear();
  if (text.size() > kMaxWindowText) text.resize(kMaxWindowText);
  return text;
}

// The running copy is the holder of the lock, found by the title it wrote into the lock file.
WindowHandle WaylandWindowServices::FindWindowA(const char* className, const char* windowName) {
  if (className == nullptr || std::strcmp(className, kApplicationWindowClass) != 0) return 0;
  if (windowName == nullptr || lockFd_ < 0 || listener_ >= 0) return 0;
  char title[kMaxWindowText + 1] = {};
  const ssize_t length = pread(lockFd_, title, kMaxWindowText, 0);
  if (length < 0 || std::string(title, static_cast<std::size_t>(length)) != windowName) return 0;
  return kRunningCopy;
}

// Layer-shell has no minimized state.
bool WaylandWindowServices::IsIconic(WindowHandle /*window*/) {
  return false;
}

bool WaylandWindowServices::ShowWindow(WindowHandle window, int /*command*/) {
  return window == kRunningCopy && AskRunningCopyToComeBack();
}

bool WaylandWindowServices::SetWindowPos(WindowHandle window, WindowHandle /*insertAfter*/,
                                         int /*x*/, int /*y*/, int /*cx*/, int /*cy*/,
                                         unsigned /*flags*/) {
  return window == kRunningCopy && AskRunningCopyToComeBack();
}

// The surface never takes the keyboard: layer-shell's keyboard_interactivity none says so.
long WaylandWindowServices::SetWindowLongA(WindowHandle /*window*/, int index, long /*value*/) {
  return index == kGwlExStyle ? kWsExNoActivate : 0;
}

bool WaylandWindowServices::AskRunningCopyToComeBack() {
  const int sender = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (sender < 0) return false;
  const sockaddr_un address = AddressOf(socketPath_);
  const bool sent = sendto(sender, &kComeBack, 1, MSG_DONTWAIT,
                           reinterpret_cast<const sockaddr*>(&address), sizeof address) == 1;
  close(sender);
  return sent;
}

bool WaylandWindowServices::TakeComeBackRequests() {
  if (listener_ < 0) return false;
  bool any = false;
  char byte = 0;
  while (recv(listener_, &byte, 1, 0) == 1) any = any || byte == kComeBack;
  return any;
}
