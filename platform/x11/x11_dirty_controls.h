#pragma once

#include <cstddef>
#include <vector>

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
