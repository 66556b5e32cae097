#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "toolkit/input_services.h"

struct KeyEvent {
  KeyByte virtualKey;
  KeyByte scanCode;
  KeyFlags flags;
  KeyExtraInfo extraInfo;

  bool operator==(const KeyEvent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const KeyEvent& event);

// A keyboard that behaves like the system's: injected presses hold keys until their release, a
// lock toggles on its key's press as Windows does, and a key can be held "physically" by the
// test. It answers the scan codes of a real PC keyboard and logs every event and every read.
class SimulatedKeyboard : public InputServices {
 public:
  void keybd_event(KeyByte bVk, KeyByte bScan, KeyFlags dwFlags, KeyExtraInfo dwExtraInfo) override;
  unsigned MapVirtualKeyA(unsigned uCode, unsigned uMapType) override;
  KeyState GetKeyState(int nVirtKey) override;

  void SetLock(KeyByte lockKey, bool on) { toggled_[lockKey] = on; }
  void HoldPhysically(KeyByte key) { physical_[key] = true; }
  void ReleasePhysically(KeyByte key) { physical_[key] = false; }
  // Makes MapVirtualKeyA answer `result` for this key, to see which bits callers keep.
  void OverrideMapping(KeyByte key, unsigned result);

  bool LockOn(KeyByte lockKey) const { return toggled_[lockKey]; }
  bool Held(KeyByte key) const { return injected_[key] || physical_[key]; }
  bool AnyInjectedKeyHeld() const;

  // Runs once each event has taken effect, before keybd_event returns: stands in for whatever
  // the system runs on this thread while it takes the event in, such as a low-level hook.
  std::function<void(const KeyEvent&)> afterEachEvent;

  const std::vector<KeyEvent>& Events() const { return events_; }
  const std::vector<int>& Reads() const { return reads_; }
  void ClearLogs() {
    events_.clear();
    reads_.clear();
  }

 private:
  std::array<bool, 256> injected_{};
  std::array<bool, 256> physical_{};
  std::array<bool, 256> toggled_{};
  std::array<bool, 256> overridden_{};
  std::array<unsigned, 256> overrides_{};
  std::vector<KeyEvent> events_;
  std::vector<int> reads_;
};
