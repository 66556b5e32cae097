#pragma once

#include <cstdint>

// The integer types of the platform's keyboard calls, under names of our own so that the core
// can be included next to <windows.h> without clashing with its macros.
using KeyByte = std::uint8_t;
using KeyFlags = std::uint32_t;
using KeyExtraInfo = std::uintptr_t;
using KeyState = std::int16_t;

inline constexpr KeyFlags kKeyEventPress = 0;
inline constexpr KeyFlags kKeyEventExtendedKey = 1;
inline constexpr KeyFlags kKeyEventKeyUp = 2;
inline constexpr unsigned kMapVirtualKeyToScanCode = 0;

// The platform's three keyboard operations, named and typed as user32 names them. Every key the
// program sends and every lock state it reads goes through here.
class InputServices {
 public:
  virtual ~InputServices() = default;

  // One key event into the desktop's input stream, delivered to the focused window. A press
  // without its release leaves the key held; a press and release of a lock key toggles the lock.
  virtual void keybd_event(KeyByte bVk, KeyByte bScan, KeyFlags dwFlags,
                           KeyExtraInfo dwExtraInfo) = 0;
  // With map type 0, the PC set-1 scan code of the virtual key, or 0 where it has none. Callers
  // keep only the low byte.
  virtual unsigned MapVirtualKeyA(unsigned uCode, unsigned uMapType) = 0;
  // Bit 0 set: the key's lock is on. Bit 15 set: the key is held down. Callers compare the whole
  // value with 0 and 1, never single bits, and read it afresh at every test.
  virtual KeyState GetKeyState(int nVirtKey) = 0;
};
