// The connection to the X server that every part of the X11 layer shares: opening it (with a
// time limit and the extensions the keyboard cannot do without), the handlers for its errors
// and its loss, the atoms the program names, window properties read and written over it, and
// the upkeep of Xlib's event queue.
#pragma once

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

// The atoms the program names, interned once in one round trip.
struct X11Atoms {
  Atom wmProtocols;
  Atom wmDeleteWindow;
  Atom wmTakeFocus;
  Atom wmState;
  Atom netWmState;
  Atom netWmStateAbove;
  Atom netWmStateSticky;
  Atom netWmDesktop;
  Atom netWmName;
  Atom netWmIcon;
  Atom netWmPid;
  Atom netActiveWindow;
  Atom motifWmHints;
  Atom utf8String;
  Atom windowClass;  // our windows' class name, as FindWindowA matches it
  Atom windowText;   // our windows' text, as GetWindowTextA reads it
  Atom mainWindow;   // on the application window: the keyboard window it stands for
  // On the token's owner window: the application window of the copy that holds the token.
  Atom applicationWindow;
};

// Called from the handler of a termination signal: the close it starts may find the server not
// answering (stopped, or a dead tunnel), and Xlib would wait for it forever. After `seconds` the
// program ends with exit code 1 and a line saying the watchdog is left to release the modifiers.
void EndWithin(unsigned seconds);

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
  const X11Atoms& atoms() const {
    TakeAnswers();
    return atoms_;
  }
  // Whether the server has the XTEST extension.
  bool HasXTest() const {
    TakeAnswers();
    return hasXTest_;
  }
  Atom Intern(const std::string& name) const;
  // The display's name, as messages give it.
  const std::string& name() const { return name_; }
  // Says whether the server refused to create a window or a pixmap since the last call, waiting
  // for it only where it has not yet answered every request sent.
  bool CreationFailed() const;

  // Desktop pixels per 96-dpi layout pixel: 1.0 at 96 dpi, less where the form would not fit
  // the screen at its dpi's scale.
  double scale() const { return scale_; }
  // Before anything is made at this scale.
  void LimitScale(double most) { scale_ = std::min(scale_, most); }
  // A layout length or coordinate at this desktop's scale.
  int Scaled(int layoutPixels) const;

 private:
  std::string name_;
  Display* display_ = nullptr;
  int screen_ = 0;
  Window root_ = None;
  // The atoms are interned, and XTEST's answer taken, on first use: what the layer asks for
  // after the connection is made and before then costs no round trip of its own.
  void TakeAnswers() const;

  double scale_ = 1.0;
  xcb_query_extension_cookie_t xtestQuery_{};
  mutable bool answered_ = false;
  mutable X11Atoms atoms_{};
  mutable bool hasXTest_ = false;
};

// XKEYBOARD's major opcode and its first event's code, as Xlib knows them once the connection is
// open: 0 and -1 where the server has no such extension.
struct X11XkbCodes {
  int opcode = 0;
  int eventBase = -1;
};
X11XkbCodes XkbCodes(Display* display);

// The keyboard sends its keys through XTEST and reads the keymap and the lock states through
// XKEYBOARD; without either every click would silently send nothing. Throws std::runtime_error
// naming the display and the missing extension. Takes the connection's first answers.
void RequireExtensions(const X11Connection& connection);

// Reading and writing window properties. A read of a window that is gone, or of a property it
// does not have, gives nothing.
//
// A read is sent when made and its answer waited for when taken, so that reads made together
// cost one round trip between them. Taken at most once; one never taken is let go unread.
class X11PropertyRead {
 public:
  X11PropertyRead(Display* display, Window window, Atom property);
  X11PropertyRead(const X11PropertyRead&) = delete;
  X11PropertyRead& operator=(const X11PropertyRead&) = delete;
  ~X11PropertyRead();

  // 8-bit text.
  std::optional<std::string> TakeText();
  // 32-bit items, one long each, as Xlib hands them over.
  std::vector<long> TakeLongs();

 private:
  // The reply where it has the format asked for, else null.
  xcb_get_property_reply_t* Take(int format);

  xcb_connection_t* connection_;
  xcb_get_property_cookie_t cookie_;
  bool taken_ = false;
};
std::optional<std::string> ReadTextProperty(Display* display, Window window, Atom property);
void WriteTextProperty(Display* display, Window window, Atom property, Atom type,
                       const std::string& text);
// 32-bit items, as Xlib hands them over: one long each.
std::vector<long> ReadLongProperty(Display* display, Window window, Atom property);
void WriteLongProperty(Display* display, Window window, Atom property, Atom type,
                       const std::vector<long>& items);

// Xlib keeps every element of its event queue it ever allocated on a free list of its own for
// the life of the connection. When a burst of input has left the keyboard behind, the queue
// grew to hold the backlog, and that high-water mark would stay resident for good. Called when
// the queue is empty, before the loop sleeps: gives a large free list back to the system.
void ReleaseSpareEventQueue(Display* display);
