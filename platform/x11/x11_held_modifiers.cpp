#include "platform/x11/x11_held_modifiers.h"

#include <X11/extensions/XTest.h>

#include <algorithm>

bool X11HeldModifiers::IsModifier(KeyByte virtualKey) {
  return std::find(kKeysTheTogglesHold.begin(), kKeysTheTogglesHold.end(), virtualKey) !=
         kKeysTheTogglesHold.end();
}

X11HeldModifiers::Slot* X11HeldModifiers::SlotOf(KeyByte virtualKey) {
  for (Slot& slot : slots_) {
    if (slot.virtualKey == virtualKey) return &slot;
  }
  return nullptr;
}

bool X11HeldModifiers::IsHeld(KeyByte virtualKey) const {
  return std::any_of(slots_.begin(), slots_.end(), [virtualKey](const Slot& slot) {
    return slot.virtualKey == virtualKey && slot.held;
  });
}

// Two toggles for one key act as two presses of one physical key: the first release lets it go.
void X11HeldModifiers::Press(KeyByte virtualKey, KeyCode keycode) {
  Slot* slot = SlotOf(virtualKey);
  if (slot == nullptr || slot->held) return;
  slot->held = true;
  slot->keycode = keycode;
  if (!pointerInside_) PressInServer(*slot);
}

// A release of a key the server does not hold from us is not sent: it could only be taken for
// the release of a physical key.
void X11HeldModifiers::Release(KeyByte virtualKey) {
  Slot* slot = SlotOf(virtualKey);
  if (slot == nullptr) return;
  slot->held = false;
  if (slot->inServer) ReleaseInServer(*slot);
}

void X11HeldModifiers::BeforeKeyPress() {
  if (pointerInside_ && !aroundKey_) {
    aroundKey_ = true;
    HoldInServer();
  }
  altAlone_ = false;
}

void X11HeldModifiers::AfterKeyRelease() {
  if (!aroundKey_) return;
  aroundKey_ = false;
  if (pointerInside_) LetGoInServer();
}

void X11HeldModifiers::SetPointerInside(bool inside) {
  if (inside == pointerInside_) return;
  pointerInside_ = inside;
  if (aroundKey_) return;
  if (inside) {
    LetGoInServer();
  } else {
    HoldInServer();
  }
}

void X11HeldModifiers::HoldInServer() {
  for (Slot& slot : slots_) {
    if (slot.held && !slot.inServer) PressInServer(slot);
  }
}

void X11HeldModifiers::LetGoInServer() {
  for (auto slot = slots_.rbegin(); slot != slots_.rend(); ++slot) {
    if (slot->inServer) ReleaseInServer(*slot);
  }
}

void X11HeldModifiers::PressInServer(Slot& slot) {
  const bool othersHeld =
      std::any_of(slots_.begin(), slots_.end(), [](const Slot& other) { return other.inServer; });
  if (slot.virtualKey == vk::Menu) {
    altAlone_ = !othersHeld;
  } else {
    altAlone_ = false;
  }
  Send(slot.keycode, true);
  slot.inServer = true;
}

// Applications take an Alt pressed and released with nothing between for a request to open
// their menu bar. A Ctrl tap between, which no application acts on, makes it a chord.
void X11HeldModifiers::ReleaseInServer(Slot& slot) {
  if (slot.virtualKey == vk::Menu && altAlone_) {
    const KeyCode ctrl = keycodes_.For(vk::LControl, false);
    if (ctrl != 0) {
      Send(ctrl, true);
      Send(ctrl, false);
    }
    altAlone_ = false;
  }
  Send(slot.keycode, false);
  slot.inServer = false;
}

void X11HeldModifiers::Send(KeyCode keycode, bool press) {
  if (keycode == 0) return;
  if (press && watchdog_ != nullptr) watchdog_->BeforeKeyDown(keycode);
  XTestFakeKeyEvent(display_, keycode, press ? True : False, CurrentTime);
  XFlush(display_);
  if (!press && watchdog_ != nullptr) watchdog_->AfterKeyUp(keycode);
}
