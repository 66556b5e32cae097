#pragma once

#include <X11/Xlib.h>

#include <bitset>

#include "platform/x11/x11_keycodes.h"
#include "platform/x11/x11_lock_indicators.h"
#include "platform/x11/x11_watchdog.h"
#include "toolkit/input_services.h"

// The keyboard calls on X11: key events go in through XTest on the key the virtual key names,
// scan codes are the PC ones the Windows build reads, and lock states come from XKB.
class X11InputServices : public InputServices {
 public:
  // The watchdog, when there is one, hears of every modifier held and let go.
  explicit X11InputServices(Display* display, X11Watchdog* watchdog = nullptr);
  X11InputServices(const X11InputServices&) = delete;
  X11InputServices& operator=(const X11InputServices&) = delete;
  // A key pressed through XTest stays held after its client is gone, so whatever this still
  // holds is released here.
  ~X11InputServices() override;

  void keybd_event(KeyByte bVk, KeyByte bScan, KeyFlags dwFlags, KeyExtraInfo dwExtraInfo) override;
  unsigned MapVirtualKeyA(unsigned uCode, unsigned uMapType) override;
  KeyState GetKeyState(int nVirtKey) override;

 private:
  bool IsHeld(KeyCode keycode) const;

  Display* display_;
  X11Keycodes keycodes_;
  X11LockIndicators locks_;
  X11Watchdog* watchdog_;
  std::bitset<256> pressed_;
};
