#pragma once

#include <X11/Xlib.h>

#include <string>

// The atoms the program names, interned once in one round trip.
struct X11Atoms {
  Atom wmProtocols;
  Atom wmDeleteWindow;
  Atom wmState;
  Atom netWmState;
  Atom netWmStateAbove;
  Atom netWmName;
  Atom netWmIcon;
  Atom netWmPid;
  Atom netActiveWindow;
  Atom motifWmHints;
  Atom utf8String;
  Atom windowClass;  // our windows' class name, as FindWindowA matches it
  Atom windowText;   // our windows' text, as GetWindowTextA reads it
  Atom mainWindow;   // on the application window: the keyboard window it stands for
};

// The one connection to the X server, with what every part of the platform layer reads from it:
// the default screen, the atoms and the scale of the desktop's Xft.dpi against 96.
class X11Connection {
 public:
  // Opens the desktop's display; throws std::runtime_error naming it when there is none or it
  // refuses, and ends the program with a line on stderr when it does not answer. Once open, a
  // connection the server closes ends the program with a line on stderr and exit code 1.
  X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;
  ~X11Connection();

  Display* display() const { return display_; }
  int screen() const { return screen_; }
  Window root() const { return root_; }
  const X11Atoms& atoms() const { return atoms_; }
  Atom Intern(const std::string& name) const;
  // The display's name, as messages give it.
  const std::string& name() const { return name_; }
  // Waits for the server, and says whether it refused to create a window or a pixmap since the
  // last call.
  bool CreationFailed() const;

  // Desktop pixels per 96-dpi layout pixel: 1.0 at 96 dpi.
  double scale() const { return scale_; }
  // A layout length or coordinate at this desktop's scale.
  int Scaled(int layoutPixels) const;

 private:
  std::string name_;
  Display* display_ = nullptr;
  int screen_ = 0;
  Window root_ = None;
  X11Atoms atoms_{};
  double scale_ = 1.0;
};
