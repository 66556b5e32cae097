#pragma once

// Form window: the form's top-level window, which lays out its controls' peers at the
// monitor's dpi and answers for them the messages a parent receives.

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win32_control_peers.h"
#include "toolkit/form.h"

// The form's top-level window: a fixed-size window with a thin border, a title bar with the
// system menu and a minimize box, topmost when the form stays on top, owned by the application
// window (which carries the taskbar button instead). A click never activates it.
class Win32FormWindow {
 public:
  // Creates the window, hidden, at the form's place, sized for the dpi of the monitor it is on.
  Win32FormWindow(TForm& form, HINSTANCE instance, HWND applicationWindow);
  Win32FormWindow(const Win32FormWindow&) = delete;
  Win32FormWindow& operator=(const Win32FormWindow&) = delete;
  ~Win32FormWindow();

  HWND Handle() const { return window_; }
  // Creates a child per control, showing each control as its model is now, before the window
  // is first shown. A second copy never shows its window, so it never pays for 113 children.
  void CreateControls();
  // Paints every control at once, as a repaint batch does, once the window is on the screen:
  // one pass and one copy instead of a paint message, an update region and a copy for each.
  void PaintControls() const;

  static void RegisterClass(HINSTANCE instance, HICON icon, HICON smallIcon);

 private:
  friend LRESULT CALLBACK OwnedWindowProcedure<Win32FormWindow>(HWND, UINT, WPARAM, LPARAM);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Sizes the window and lays out the controls for `dpi`, with the outer top-left at `origin`.
  void ApplyDpi(UINT dpi, POINT origin);
  SIZE OuterSize(UINT dpi) const;
  // Moves the window the least distance that puts all of it inside its monitor's work area.
  void KeepInsideWorkArea();
  // The lamps and Caps Lock legends as the system's lock states now are.
  void ShowLockStates();

  // Repaints the form and every control, after a change of colours, contrast or style.
  void RepaintAll() const;

  TForm& form_;
  HWND window_ = nullptr;
  std::string faceName_;
  Win32FormAppearance appearance_;
  std::vector<std::unique_ptr<Win32ControlPeer>> peers_;
};
