#include "platform/x11/x11_keyboard_events.h"

#include <X11/XKBlib.h>

#include <algorithm>

#include "keys/virtual_keys.h"

X11KeyboardEvents::X11KeyboardEvents(Display* display, X11InputServices& input)
    : display_(display),
      input_(input),
      locks_{{{vk::Capital, "Caps Lock"}, {vk::NumLock, "Num Lock"}, {vk::Scroll, "Scroll Lock"}}} {
  int opcode = 0;
  int error = 0;
  int major = XkbMajorVersion;
  int minor = XkbMinorVersion;
  if (!XkbQueryExtension(display_, &opcode, &eventBase_, &error, &major, &minor)) {
    eventBase_ = -1;
    return;
  }
  XkbSelectEvents(display_, XkbUseCoreKbd,
                  XkbNewKeyboardNotifyMask | XkbMapNotifyMask | XkbIndicatorStateNotifyMask,
                  XkbNewKeyboardNotifyMask | XkbMapNotifyMask | XkbIndicatorStateNotifyMask);
  // The release of a lock key: a lock changed while its key was down read as neither on nor
  // off, and now reads as one of them.
  XkbSelectEventDetails(display_, XkbUseCoreKbd, XkbStateNotify, XkbAllStateComponentsMask,
                        XkbModifierBaseMask);
  FindIndicators();
}

void X11KeyboardEvents::FindIndicators() {
  for (Lock& lock : locks_) {
    int index = -1;
    const Atom name = XInternAtom(display_, lock.indicator, False);
    lock.index =
        XkbGetNamedIndicator(display_, name, &index, nullptr, nullptr, nullptr) ? index : -1;
  }
}

void X11KeyboardEvents::KeymapChanged() {
  input_.KeymapChanged();
  FindIndicators();
}

bool X11KeyboardEvents::TakeLockChange() {
  const bool changed = lockChanged_;
  lockChanged_ = false;
  return changed;
}

bool X11KeyboardEvents::HandleEvent(XEvent& event) {
  if (event.type == MappingNotify) {
    XRefreshKeyboardMapping(&event.xmapping);
    if (event.xmapping.request != MappingPointer) KeymapChanged();
    return true;
  }
  if (eventBase_ < 0 || event.type != eventBase_) return false;
  const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
  switch (xkb.any.xkb_type) {
    case XkbNewKeyboardNotify:
    case XkbMapNotify:
      if (xkb.any.xkb_type == XkbMapNotify) {
        XkbRefreshKeyboardMapping(const_cast<XkbMapNotifyEvent*>(&xkb.map));
      }
      KeymapChanged();
      break;
    case XkbIndicatorStateNotify:
      if (std::any_of(locks_.begin(), locks_.end(), [&xkb](const Lock& lock) {
            return lock.index >= 0 && (xkb.indicators.changed & (1u << lock.index)) != 0;
          })) {
        lockChanged_ = true;
      }
      break;
    case XkbStateNotify:
      if (xkb.state.event_type == KeyRelease &&
          std::any_of(locks_.begin(), locks_.end(), [this, &xkb](const Lock& lock) {
            return xkb.state.keycode == input_.Keycodes().For(lock.virtualKey, false);
          })) {
        lockChanged_ = true;
      }
      break;
    default:
      break;
  }
  return true;
}
