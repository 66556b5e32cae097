#include "platform/x11/x11_input_services.h"

#include <X11/extensions/XTest.h>

#include <stdexcept>

#include "keys/pc_scan_codes.h"

namespace {

constexpr KeyState kHeldBits = static_cast<KeyState>(0xFF80);

}  // namespace

X11InputServices::X11InputServices(Display* display, X11Watchdog* watchdog)
    : display_(display),
      keycodes_(X11Keycodes::Resolve(display)),
      locks_(display),
      watchdog_(watchdog) {
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
    throw std::runtime_error("the X server has no XTest extension to send keys with");
  }
}

X11InputServices::~X11InputServices() {
  for (std::size_t keycode = 0; keycode < pressed_.size(); ++keycode) {
    if (pressed_[keycode]) {
      XTestFakeKeyEvent(display_, static_cast<unsigned>(keycode), False, CurrentTime);
    }
  }
  XFlush(display_);
}

void X11InputServices::keybd_event(KeyByte bVk, KeyByte /*bScan*/, KeyFlags dwFlags,
                                   KeyExtraInfo /*dwExtraInfo*/) {
  const KeyCode keycode = keycodes_.For(bVk, (dwFlags & kKeyEventExtendedKey) != 0);
  if (keycode == 0) return;
  const bool press = (dwFlags & kKeyEventKeyUp) == 0;
  locks_.KeySent(bVk, press);
  if (X11HeldModifiers::IsModifier(bVk)) {
    if (press) {
      held_.Press(bVk, keycode);
    } else {
      held_.Release(bVk);
    }
    return;
  }
  if (press) held_.BeforeKeyPress();
  XTestFakeKeyEvent(display_, keycode, press ? True : False, CurrentTime);
  // A key-down goes out with the key-up that follows it, or when the loop next waits, so a
  // keyboard killed between the two sends neither instead of leaving a typed key down.
  if (!press) XFlush(display_);
  pressed_[keycode] = press;
  if (!press) held_.AfterKeyRelease();
}

void X11InputServices::KeymapChanged() {
  keycodes_ = X11Keycodes::Resolve(display_);
  locks_.KeymapChanged();
}

unsigned X11InputServices::MapVirtualKeyA(unsigned uCode, unsigned uMapType) {
  if (uMapType != kMapVirtualKeyToScanCode || uCode > 0xFF) return 0;
  return PcScanCode(static_cast<KeyByte>(uCode));
}

KeyState X11InputServices::GetKeyState(int nVirtKey) {
  if (nVirtKey < 0 || nVirtKey > 0xFF) return 0;
  const auto virtualKey = static_cast<KeyByte>(nVirtKey);
  const KeyState on = locks_.IsOn(virtualKey) ? 1 : 0;
  const KeyCode keycode = keycodes_.For(virtualKey, false);
  if (held_.IsHeld(virtualKey) || (keycode != 0 && IsHeld(keycode)))
    return static_cast<KeyState>(kHeldBits | on);
  return on;
}

bool X11InputServices::IsHeld(KeyCode keycode) const {
  char keys[32];
  XQueryKeymap(display_, keys);
  return (keys[keycode / 8] & (1 << (keycode % 8))) != 0;
}
