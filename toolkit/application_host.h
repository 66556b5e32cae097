#pragma once

#include <string>

#include "toolkit/window_services.h"

class TApplication;
class TForm;

// What the application object needs of the desktop beyond the Win32-named calls: its own
// window, the form's window, the message loop and the standard error report.
class ApplicationHost {
 public:
  virtual ~ApplicationHost() = default;

  // The application window: a hidden top-level window that carries the title and the taskbar
  // button, and by which another copy finds this one.
  virtual WindowHandle ApplicationWindow() = 0;
  // Creates the form's window, hidden, with a peer for each control; returns its handle.
  virtual WindowHandle CreateFormWindow(TForm& form) = 0;
  // Shows the form's window for the first time, without activating it.
  virtual void ShowFormWindow(TForm& form) = 0;
  // Runs the message loop until a quit request is taken from the queue.
  virtual void RunMessageLoop(TApplication& application) = 0;
  // Queues a quit request; one made before the loop runs ends the loop as soon as it starts.
  virtual void PostQuit() = 0;
  // The standard exception report: a message box with the error icon.
  virtual void ShowErrorMessage(const std::string& caption, const std::string& message) = 0;
};
