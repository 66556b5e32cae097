#pragma once

#include <xkbcommon/xkbcommon.h>

#include <bitset>
#include <cstdint>
#include <string>

#include "platform/wayland/wayland_connection.h"
#include "toolkit/input_services.h"

struct zwp_virtual_keyboard_v1;

// The keyboard calls on Wayland. Keys go out as evdev codes through the compositor's own way to
// type: a virtual keyboard on wlroots compositors, fake input on KWin. The virtual keyboard is
// given the seat's own keymap, so each key types what the same physical key types for this user.
//
// A client without the keyboard focus cannot read the seat's lock state, so the locks' state is
// kept here: seeded off, flipped by each lock tap sent, and sent as the locked modifiers. Lock
// changes made on a physical keyboard are not seen.
class WaylandInputServices : public InputServices {
 public:
  explicit WaylandInputServices(WaylandConnection& connection);
  WaylandInputServices(const WaylandInputServices&) = delete;
  WaylandInputServices& operator=(const WaylandInputServices&) = delete;
  // Whatever is still held is released; the virtual keyboard goes with it.
  ~WaylandInputServices() override;

  // Makes the virtual keyboard. Done once the keyboard is shown, since the compositor takes the
  // focus from the focused window and gives it back when a new keyboard appears: a second copy,
  // which never shows, must not do that.
  void Start();
  bool Started() const { return started_; }

  void keybd_event(KeyByte bVk, KeyByte bScan, KeyFlags dwFlags, KeyExtraInfo dwExtraInfo) override;
  unsigned MapVirtualKeyA(unsigned uCode, unsigned uMapType) override;
  KeyState GetKeyState(int nVirtKey) override;

  // Whether a lock changed since the last call.
  bool TakeLockChange();

 private:
  struct Masks {
    std::uint32_t shift = 0;
    std::uint32_t control = 0;
    std::uint32_t alt = 0;
    std::uint32_t caps = 0;
    std::uint32_t num = 0;
  };

  void SeatKeymapChanged();
  // Gives the virtual keyboard this keymap, compiled already or compiled from the text here.
  void UploadKeymap(const std::string& text, xkb_keymap* compiled);
  void SendKey(std::uint32_t evdev, bool press);
  void SendModifiers(std::uint32_t depressed);
  std::uint32_t HeldMask() const;
  std::uint32_t LockedMask() const;
  bool* HeldFlagOf(KeyByte virtualKey);

  WaylandConnection& connection_;
  xkb_context* context_ = nullptr;
  zwp_virtual_keyboard_v1* keyboard_ = nullptr;
  bool started_ = false;
  std::string uploaded_;
  Masks masks_;
  bool shiftHeld_ = false;
  bool controlHeld_ = false;
  bool altHeld_ = false;
  bool capsOn_ = false;
  bool numOn_ = false;
  bool scrollOn_ = false;
  bool lockChanged_ = false;
  std::bitset<256> pressed_;
};
