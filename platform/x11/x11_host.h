// The application object's desktop on X11: the unmapped application window, the keyboard
// window and what watches it, and the message loop, which the quit signals wake as the server
// does.
#pragma once

#include <X11/Xlib.h>

#include <memory>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_form_window.h"
#include "platform/x11/x11_keyboard_input.h"
#include "platform/x11/x11_window_manager.h"
#include "platform/x11/x11_window_services.h"
#include "toolkit/application_host.h"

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

// The application object's desktop on X11: an unmapped window that carries the application's
// class and title for another copy to find, the keyboard window, and a message loop that sleeps
// in poll() until the server or a signal has something for it.
class X11Host : public ApplicationHost {
 public:
  X11Host(X11Connection& connection, X11InputServices& input, X11WindowServices& windows);
  X11Host(const X11Host&) = delete;
  X11Host& operator=(const X11Host&) = delete;
  ~X11Host() override;

  WindowHandle ApplicationWindow() override { return applicationWindow_; }
  WindowHandle CreateFormWindow(TForm& form) override;
  void ShowFormWindow(TForm& form) override;
  void RunMessageLoop(TApplication& application) override;
  void PostQuit() override { quitRequested_ = true; }
  // X11 has no standard message box; the report goes where a desktop collects program errors.
  void ShowErrorMessage(const std::string& caption, const std::string& message) override;

 private:
  // The window manager's hints and the fit to the screen, before the window is first shown.
  void PrepareFirstShow(const TForm& form);
  void HandleEvent(XEvent& event);
  void WaitForInput(TApplication& application);

  X11Connection& connection_;
  Window applicationWindow_ = None;
  X11InputServices& input_;
  X11WindowServices& windows_;
  std::unique_ptr<X11FormWindow> formWindow_;
  TForm* form_ = nullptr;
  std::unique_ptr<X11PointerPresence> pointerPresence_;
  std::unique_ptr<X11WindowFit> windowFit_;
  std::unique_ptr<X11AboveFullscreen> aboveFullscreen_;
  X11QuitSignals quitSignals_;
  bool quitRequested_ = false;
};
