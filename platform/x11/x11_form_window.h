// The keyboard window: the form's one top-level window, its controls' peers, which ask it for a
// repaint, the tracking of a click from press to release, and the drawing of each control in
// the look of the Windows control it stands for.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/x11/x11_painter.h"
#include "toolkit/form.h"
#include "toolkit/widgets.h"

// A control's platform half: any change of the model asks its window for a repaint, which
// happens once the events at hand are handled.
class X11ControlPeer : public ControlPeer {
 public:
  explicit X11ControlPeer(std::function<void()> invalidate) : invalidate_(std::move(invalidate)) {}
  void Changed(const TControl& /*control*/) override { invalidate_(); }

 private:
  std::function<void()> invalidate_;
};

// Which of the form's controls must be drawn again before the window is brought up to date:
// all of them (at first, and after a change that is not one control's), or those that changed.
// A click redraws one key, a Shift click the legends and styles it changed, nothing else.
class X11DirtyControls {
 public:
  explicit X11DirtyControls(std::size_t count) : dirty_(count, false) {}

  void MarkAll() { all_ = true; }
  void Mark(std::size_t index) {
    if (index < dirty_.size() && !dirty_[index]) {
      dirty_[index] = true;
      ++count_;
    }
  }
  bool All() const { return all_; }
  bool Any() const { return all_ || count_ > 0; }
  bool IsMarked(std::size_t index) const { return all_ || dirty_[index]; }
  void Clear() {
    all_ = false;
    count_ = 0;
    dirty_.assign(dirty_.size(), false);
  }

 private:
  std::vector<bool> dirty_;
  std::size_t count_ = 0;
  bool all_ = true;
};

class X11Connection;

// The keyboard window: one top-level window that the window manager keeps above the others and
// never gives the focus, painted from the form's controls through a buffer of its own, and
// turning completed clicks into the controls' Click().
class X11FormWindow {
 public:
  X11FormWindow(X11Connection& connection, TForm& form, Window applicationWindow);
  X11FormWindow(const X11FormWindow&) = delete;
  X11FormWindow& operator=(const X11FormWindow&) = delete;
  ~X11FormWindow();

  Window Handle() const { return window_; }
  // What the window manager reads of the window (its name, size, frame, icon, and whether it
  // takes the focus: `takesFocus`, from the extended style the form set), written when the
  // window is first to be shown: a copy that ends without showing it never writes them.
  void WriteWindowManagerHints(bool takesFocus);
  // Sizes the window again for the connection's scale, limited since the window was made.
  void Rescale();
  void Show();
  // Shown but not yet mapped by the window manager. A window manager that is still starting
  // can drop the map request (openbox does), so the host asks again a few times while this holds.
  bool AwaitingFirstMap() const {
    return mapRequests_ > 0 && mapRequests_ < kMaxMapRequests && !mappedOnce_;
  }
  void RequestMapAgain() { Show(); }
  // Handles an event if it is one of this window's; says whether it was.
  bool HandleEvent(const XEvent& event);
  // Whether another client destroyed the window.
  bool Destroyed() const { return destroyed_; }
  // Brings the window up to date with the model after the events at hand.
  void PaintIfNeeded();
  // Whether a paint has reached the window on the screen.
  bool OnScreen() const { return onScreen_; }
  // Whether the window has been viewable, in its frame where there is one, and covered or not.
  bool Viewable() const { return viewable_; }

 private:
  void PrepareToDraw();
  void CreateHandCursorAreas();
  void DefineCursors();
  void InvalidatePressed();
  // Draws the marked controls, and the window's ground over `exposed`, into the buffer; returns
  // the parts of the window drawn.
  std::vector<PixelRect> Repaint(const PixelRect& exposed);
  // Makes the buffer a paint draws into, or keeps the one that holds the whole window.
  void HoldBuffer();
  // Lets the buffer go once the window shows what it holds.
  void ReleaseBuffer();
  PixelRect Place(const TControl& control) const;
  PixelRect Bounds(const TControl& control) const;
  const ControlRef* ClickableAt(int x, int y) const;
  bool PressedIsUnder(int x, int y) const;
  void Press(int x, int y);
  void Drag(int x, int y);
  void Release(int x, int y);

  X11Connection& connection_;
  TForm& form_;
  Window applicationWindow_;
  int width_;
  int height_;
  Window window_ = None;
  // Held only while a paint is drawn and until the window's first exposure: the server shows
  // the window as copied, and a later exposure draws the exposed controls again.
  Pixmap buffer_ = None;
  // The buffer holds the whole window as it is, not only what the last paint drew.
  bool bufferWhole_ = false;
  GC copyGc_ = nullptr;
  Cursor arrow_ = None;
  Cursor hand_ = None;
  std::vector<Window> handAreas_;
  std::unique_ptr<X11Fonts> fonts_;
  std::unique_ptr<X11Painter> painter_;
  std::vector<std::unique_ptr<X11ControlPeer>> peers_;
  const ControlRef* pressed_ = nullptr;
  bool pressedShownDown_ = false;
  X11DirtyControls dirty_;
  // What the server exposed since the last paint, and whether it ever did: before the first
  // exposure the window is not on the screen, and the first paint waits in the buffer for it.
  PixelRect exposed_{};
  bool exposedOnce_ = false;
  bool onScreen_ = false;
  static constexpr int kMaxMapRequests = 40;
  int mapRequests_ = 0;
  bool mappedOnce_ = false;
  bool viewable_ = false;
  bool destroyed_ = false;
};
