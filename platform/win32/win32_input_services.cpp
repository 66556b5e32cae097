#include "platform/win32/win32_input_services.h"

#include "platform/win32/win32_api.h"

void Win32InputServices::keybd_event(KeyByte bVk, KeyByte bScan, KeyFlags dwFlags,
                                     KeyExtraInfo dwExtraInfo) {
  ::keybd_event(bVk, bScan, dwFlags, dwExtraInfo);
}

unsigned Win32InputServices::MapVirtualKeyA(unsigned uCode, unsigned uMapType) {
  return ::MapVirtualKeyA(uCode, uMapType);
}

KeyState Win32InputServices::GetKeyState(int nVirtKey) {
  return ::GetKeyState(nVirtKey);
}
