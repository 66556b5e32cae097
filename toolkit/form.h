#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/colors.h"
#include "toolkit/widgets.h"
#include "toolkit/window_services.h"

class TApplication;

// A top-level window and the controls it owns, which never change after construction. The
// settings are those of a fixed-size, stay-on-top tool window at 96 dpi.
class TForm {
 public:
  explicit TForm(TApplication& owner) : owner_(owner) {}
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;
  virtual ~TForm() = default;

  std::string Caption;
  int Left = 0;
  int Top = 0;
  int ClientWidth = 0;
  int ClientHeight = 0;
  TColor Color = clBtnFace;
  std::string FontName = "MS Sans Serif";
  int FontHeight = -11;
  TColor FontColor = clWindowText;
  bool StayOnTop = false;
  std::function<void()> OnCreate;
  std::function<void()> OnClose;
  // The system's lock states changed, by this program's keys or anyone else's.
  std::function<void()> OnLockStateChange;

  // Every control, in the order of the form description.
  const std::vector<ControlRef>& Controls() const { return controls_; }
  const ControlRef* FindControl(std::string_view name) const;
  // The named control if it is of that type, else null.
  template <class Control>
  Control* FindControlOf(std::string_view name) const {
    const ControlRef* control = FindControl(name);
    return control != nullptr && std::holds_alternative<Control*>(*control)
               ? std::get<Control*>(*control)
               : nullptr;
  }

  // The window's handle; the first call creates the window, hidden.
  WindowHandle Handle();
  bool HandleAllocated() const { return handle_ != 0; }

  TApplication& Owner() const { return owner_; }

  // Raised by the application once construction is over.
  void DoCreate() {
    if (OnCreate) OnCreate();
  }
  // Raised by the platform, through the application's Dispatch, after a lock state changed.
  void DoLockStateChange() {
    if (OnLockStateChange) OnLockStateChange();
  }
  // The user closed the window: OnClose, then the application hears of it.
  void Close();

 protected:
  void AddControl(ControlRef control) { controls_.push_back(control); }

 private:
  TApplication& owner_;
  std::vector<ControlRef> controls_;
  WindowHandle handle_ = 0;
};
