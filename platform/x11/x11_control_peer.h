#pragma once

#include <functional>
#include <utility>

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
