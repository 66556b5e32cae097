#pragma once

#include <functional>
#include <string>

#include "toolkit/window_services.h"

// The guard's window and token calls on Wayland. The token is a lock on a file under
// $XDG_RUNTIME_DIR named for the compositor's socket, taken in one atomic flock() and dropped by
// the kernel when the process ends in any way. Its holder listens on a socket beside it, through
// which a second copy asks it to come back to the top. Windows are this process's own: the
// application window, which carries the title, and the form; the running copy is the one other.
class WaylandWindowServices : public WindowServices {
 public:
  static constexpr WindowHandle kApplicationWindow = 1;
  static constexpr WindowHandle kFormWindow = 2;
  static constexpr WindowHandle kRunningCopy = 3;

  explicit WaylandWindowServices(const std::string& displayName);
  WaylandWindowServices(const WaylandWindowServices&) = delete;
  WaylandWindowServices& operator=(const WaylandWindowServices&) = delete;
  ~WaylandWindowServices() override;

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

  // The socket on which another copy asks this one to come back, or -1; for the loop to wait on.
  int ComeBackSocket() const { return listener_; }
  // Takes the requests waiting on that socket; true if there was one.
  bool TakeComeBackRequests();

 private:
  bool AskRunningCopyToComeBack();

  std::string lockPath_;
  std::string socketPath_;
  int lockFd_ = -1;
  int listener_ = -1;
  std::uint32_t lastError_ = 0;
  std::string applicationText_;
  std::string formText_;
};
