// The lock indicators on X11: see x11_lock_indicators.h.
#include "platform/x11/x11_lock_indicators.h"

#include <X11/XKBlib.h>

#include <algorithm>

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

X11LockIndicators::X11LockIndicators(Display* display)
    : display_(display),
      locks_{{{vk::Capital, "Caps Lock"}, {vk::NumLock, "Num Lock"}, {vk::Scroll, "Scroll Lock"}}} {
  for (Lock& lock : locks_) lock.atom = XInternAtom(display_, lock.name, False);
  XkbIndicatorMapRec map{};
  Bool state = False;
  if (XkbGetNamedIndicator(display_, locks_[kScroll].atom, nullptr, &state, &map, nullptr)) {
    scrollFollowsKey_ = MapDrivesIndicator(map);
    scrollOn_ = state;
  }
  FindIndicators();
}

void X11LockIndicators::FindIndicators() {
  for (Lock& lock : locks_) {
    int index = -1;
    lock.index =
        XkbGetNamedIndicator(display_, lock.atom, &index, nullptr, nullptr, nullptr) ? index : -1;
  }
}

void X11LockIndicators::KeymapChanged() {
  XkbIndicatorMapRec map{};
  Bool state = False;
  const bool followed = scrollFollowsKey_;
  scrollFollowsKey_ =
      XkbGetNamedIndicator(display_, locks_[kScroll].atom, nullptr, &state, &map, nullptr) &&
      MapDrivesIndicator(map);
  if (followed && !scrollFollowsKey_) scrollOn_ = state;
  FindIndicators();
}

bool X11LockIndicators::Indicator(Atom name) const {
  Bool state = False;
  if (!XkbGetNamedIndicator(display_, name, nullptr, &state, nullptr, nullptr)) return false;
  return state;
}

bool X11LockIndicators::IsOn(KeyByte virtualKey) const {
  if (virtualKey == vk::Capital) return Indicator(locks_[kCaps].atom);
  if (virtualKey == vk::NumLock) return Indicator(locks_[kNum].atom);
  if (virtualKey == vk::Scroll) {
    return scrollFollowsKey_ ? Indicator(locks_[kScroll].atom) : scrollOn_;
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
