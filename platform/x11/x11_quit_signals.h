#pragma once

// SIGTERM, SIGINT and SIGHUP, turned into a file descriptor the message loop waits on, so that
// a keyboard ended by a signal still closes its window the usual way and releases its keys.
class X11QuitSignals {
 public:
  X11QuitSignals();
  X11QuitSignals(const X11QuitSignals&) = delete;
  X11QuitSignals& operator=(const X11QuitSignals&) = delete;
  ~X11QuitSignals();

  int fd() const { return readEnd_; }
  // Whether a signal came since the last call.
  bool Take();

 private:
  int readEnd_ = -1;
};
