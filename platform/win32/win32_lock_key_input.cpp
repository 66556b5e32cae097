#include "platform/win32/win32_lock_key_input.h"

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
