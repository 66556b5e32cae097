// Input: keybd_event and the key state straight through to user32, keyboard raw input read
// only for the release of a lock key, and the unhandled-exception filter that releases the
// toggles' keys.

#include "platform/win32/win32_input.h"

#include "keys/sticky_modifiers.h"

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

namespace {

constexpr USHORT kGenericDesktopPage = 0x01;
constexpr USHORT kKeyboardUsage = 0x06;

}  // namespace

void ReceiveKeyboardInput(HWND window) {
  RAWINPUTDEVICE device = {};
  device.usUsagePage = kGenericDesktopPage;
  device.usUsage = kKeyboardUsage;
  device.dwFlags = RIDEV_INPUTSINK;
  device.hwndTarget = window;
  RegisterRawInputDevices(&device, 1, sizeof device);
}

bool IsLockKeyRelease(HRAWINPUT input) {
  RAWINPUT raw = {};
  UINT size = sizeof raw;
  if (GetRawInputData(input, RID_INPUT, &raw, &size, sizeof(RAWINPUTHEADER)) ==
      static_cast<UINT>(-1))
    return false;
  if (raw.header.dwType != RIM_TYPEKEYBOARD) return false;
  if ((raw.data.keyboard.Flags & RI_KEY_BREAK) == 0) return false;
  const USHORT key = raw.data.keyboard.VKey;
  return key == VK_CAPITAL || key == VK_NUMLOCK || key == VK_SCROLL;
}

namespace {

InputServices* crashInput = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;

LONG WINAPI ReleaseThenCrash(EXCEPTION_POINTERS* exception) {
  // Only the input calls run here: nothing of the form, whose state the fault may have broken.
  if (crashInput != nullptr) ReleaseModifiersOnClose(*crashInput);
  crashInput = nullptr;
  if (previousFilter != nullptr) return previousFilter(exception);
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void ReleaseHeldKeysOnCrash(InputServices& input) {
  crashInput = &input;
  previousFilter = SetUnhandledExceptionFilter(ReleaseThenCrash);
}
