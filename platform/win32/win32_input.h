#pragma once

// Input: the keys injected through user32, the lock keys heard through raw input, and the
// key-ups a crash still sends.

#include "platform/win32/win32_api.h"
#include "toolkit/input_services.h"

// The keyboard straight through to user32: what is injected here enters the system's input
// stream as if typed, and the lock states are the system's own.
class Win32InputServices final : public InputServices {
 public:
  void keybd_event(KeyByte bVk, KeyByte bScan, KeyFlags dwFlags, KeyExtraInfo dwExtraInfo) override;
  unsigned MapVirtualKeyA(unsigned uCode, unsigned uMapType) override;
  KeyState GetKeyState(int nVirtKey) override;
};

// Keyboard raw input for `window`, also while another application has the focus, so that a
// lock changed anywhere (a physical key, another program, or a tap of ours that the system
// applies later) is heard.
void ReceiveKeyboardInput(HWND window);

// Whether the WM_INPUT with this handle is the release of Caps Lock, Num Lock or Scroll Lock.
// Only then is the lock worth reading: while its key is down it reads as neither on nor off,
// and a refresh then would write the legends for nothing. Nothing else of the input is looked
// at or kept.
bool IsLockKeyRelease(HRAWINPUT input);

// From now on a crash, before it goes on as it would, sends the key-ups that closing the
// window sends, so a toggle held down does not stay held for the whole desktop.
void ReleaseHeldKeysOnCrash(InputServices& input);
