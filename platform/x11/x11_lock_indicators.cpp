#include "platform/x11/x11_lock_indicators.h"

#include <X11/XKBlib.h>

#include "keys/virtual_keys.h"

namespace {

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
      capsLock_(XInternAtom(display, "Caps Lock", False)),
      numLock_(XInternAtom(display, "Num Lock", False)),
      scrollLock_(XInternAtom(display, "Scroll Lock", False)) {
  XkbIndicatorMapRec map{};
  Bool state = False;
  if (XkbGetNamedIndicator(display_, scrollLock_, nullptr, &state, &map, nullptr)) {
    scrollFollowsKey_ = MapDrivesIndicator(map);
    scrollOn_ = state;
  }
}

void X11LockIndicators::KeymapChanged() {
  XkbIndicatorMapRec map{};
  Bool state = False;
  const bool followed = scrollFollowsKey_;
  scrollFollowsKey_ = XkbGetNamedIndicator(display_, scrollLock_, nullptr, &state, &map, nullptr) &&
                      MapDrivesIndicator(map);
  if (followed && !scrollFollowsKey_) scrollOn_ = state;
}

bool X11LockIndicators::Indicator(Atom name) const {
  Bool state = False;
  if (!XkbGetNamedIndicator(display_, name, nullptr, &state, nullptr, nullptr)) return false;
  return state;
}

bool X11LockIndicators::IsOn(KeyByte virtualKey) const {
  if (virtualKey == vk::Capital) return Indicator(capsLock_);
  if (virtualKey == vk::NumLock) return Indicator(numLock_);
  if (virtualKey == vk::Scroll) return scrollFollowsKey_ ? Indicator(scrollLock_) : scrollOn_;
  return false;
}

void X11LockIndicators::KeySent(KeyByte virtualKey, bool press) {
  if (virtualKey == vk::Scroll && !press && !scrollFollowsKey_) scrollOn_ = !scrollOn_;
}
