// The lock indicators on X11: see x11_lock_indicators.h.
#include "platform/x11/x11_lock_indicators.h"

#include <X11/XKBlib.h>

#include <algorithm>
#include <iterator>

#include "keys/virtual_keys.h"
#include "platform/x11/x11_keymap.h"

namespace {

constexpr std::size_t kCaps = 0;
constexpr std::size_t kNum = 1;
constexpr std::size_t kScroll = 2;

// An indicator follows a state when its map ties it to modifiers, groups or controls. A virtual
// modifier bound to no real one, as the usual ScrollLock is, ties it to nothing: the effective
// mask tells.
bool MapDrivesIndicator(const XkbIndicatorMapRec& map) {
  const bool byModifiers = map.which_mods != 0 && map.mods.mask != 0;
  const bool byGroups = map.which_groups != 0 && map.groups != 0;
  return byModifiers || byGroups || map.ctrls != 0;
}

}  // namespace

void X11LockIndicators::Start(const X11KeyboardReading& keyboard) {
  // The three names in one request, answered from Xlib's cache where the connection interned
  // them with its own.
  char* names[] = {const_cast<char*>(locks_[kCaps].name), const_cast<char*>(locks_[kNum].name),
                   const_cast<char*>(locks_[kScroll].name)};
  Atom atoms[std::size(names)] = {};
  XInternAtoms(display_, names, static_cast<int>(std::size(names)), False, atoms);
  for (std::size_t i = 0; i < locks_.size(); ++i) locks_[i].atom = atoms[i];
  FindIndicators(keyboard);
  scrollFollowsKey_ = ScrollIndicator(keyboard, scrollOn_);
}

// Where each lock's indicator is, from the keyboard's indicator names.
void X11LockIndicators::FindIndicators(const X11KeyboardReading& keyboard) {
  for (Lock& lock : locks_) {
    lock.index = -1;
    for (int index = 0; index < XkbNumIndicators; ++index) {
      const Atom name = keyboard.indicatorNames[static_cast<std::size_t>(index)];
      if (name != None && name == lock.atom) {
        lock.index = index;
        break;
      }
    }
  }
}

bool X11LockIndicators::ScrollIndicator(const X11KeyboardReading& keyboard, bool& on) const {
  const int index = locks_[kScroll].index;
  if (index < 0) return false;
  on = (keyboard.indicatorState & (1u << index)) != 0;
  return MapDrivesIndicator(keyboard.indicatorMaps[static_cast<std::size_t>(index)]);
}

void X11LockIndicators::KeymapChanged(const X11KeyboardReading& keyboard) {
  const bool followed = scrollFollowsKey_;
  FindIndicators(keyboard);
  bool on = false;
  scrollFollowsKey_ = ScrollIndicator(keyboard, on);
  if (followed && !scrollFollowsKey_) scrollOn_ = on;
}

bool X11LockIndicators::Indicator(const Lock& lock, unsigned state) const {
  return lock.index >= 0 && (state & (1u << lock.index)) != 0;
}

bool X11LockIndicators::IsOn(KeyByte virtualKey, unsigned state) const {
  if (virtualKey == vk::Capital) return Indicator(locks_[kCaps], state);
  if (virtualKey == vk::NumLock) return Indicator(locks_[kNum], state);
  if (virtualKey == vk::Scroll) {
    return scrollFollowsKey_ ? Indicator(locks_[kScroll], state) : scrollOn_;
  }
  return false;
}

void X11LockIndicators::KeySent(KeyByte virtualKey, bool press) {
  if (virtualKey == vk::Scroll && !press && !scrollFollowsKey_) scrollOn_ = !scrollOn_;
}

void X11LockIndicators::IndicatorsChanged(unsigned changedMask) {
  if (std::any_of(locks_.begin(), locks_.end(), [changedMask](const Lock& lock) {
        return lock.index >= 0 && (changedMask & (1u << lock.index)) != 0;
      })) {
    changed_ = true;
  }
}

void X11LockIndicators::KeyReleased(KeyCode keycode, const X11Keycodes& keycodes) {
  if (std::any_of(locks_.begin(), locks_.end(), [keycode, &keycodes](const Lock& lock) {
        return keycode == keycodes.For(lock.virtualKey, false);
      })) {
    changed_ = true;
  }
}

bool X11LockIndicators::TakeChange() {
  const bool changed = changed_;
  changed_ = false;
  return changed;
}
