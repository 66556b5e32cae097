#pragma once

#include "toolkit/input_services.h"

// The keyboard straight through to user32: what is injected here enters the system's input
// stream as if typed, and the lock states are the system's own.
class Win32InputServices final : public InputServices {
 public:
  void keybd_event(KeyByte bVk, KeyByte bScan, KeyFlags dwFlags, KeyExtraInfo dwExtraInfo) override;
  unsigned MapVirtualKeyA(unsigned uCode, unsigned uMapType) override;
  KeyState GetKeyState(int nVirtKey) override;
};
