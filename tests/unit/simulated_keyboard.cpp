#include "tests/unit/simulated_keyboard.h"

#include <algorithm>
#include <iomanip>

#include "keys/pc_scan_codes.h"
#include "keys/virtual_keys.h"

std::ostream& operator<<(std::ostream& out, const KeyEvent& event) {
  return out << std::hex << "{vk 0x" << int{event.virtualKey} << ", scan 0x" << int{event.scanCode}
             << ", flags " << event.flags << ", extra " << event.extraInfo << "}" << std::dec;
}

namespace {

bool IsLockKey(unsigned key) {
  return key == vk::Capital || key == vk::NumLock || key == vk::Scroll;
}

}  // namespace

void SimulatedKeyboard::keybd_event(KeyByte bVk, KeyByte bScan, KeyFlags dwFlags,
                                    KeyExtraInfo dwExtraInfo) {
  const KeyEvent event = {bVk, bScan, dwFlags, dwExtraInfo};
  events_.push_back(event);
  if ((dwFlags & kKeyEventKeyUp) != 0) {
    injected_[bVk] = false;
  } else {
    // A lock toggles on the transition to down, not on a repeated press of a held key.
    if (IsLockKey(bVk) && !Held(bVk)) toggled_[bVk] = !toggled_[bVk];
    injected_[bVk] = true;
  }
  if (afterEachEvent) afterEachEvent(event);
}

unsigned SimulatedKeyboard::MapVirtualKeyA(unsigned uCode, unsigned uMapType) {
  if (uMapType != kMapVirtualKeyToScanCode || uCode > 0xFF) return 0;
  if (overridden_[uCode]) return overrides_[uCode];
  return PcScanCode(static_cast<KeyByte>(uCode));
}

KeyState SimulatedKeyboard::GetKeyState(int nVirtKey) {
  reads_.push_back(nVirtKey);
  if (nVirtKey < 0 || nVirtKey > 0xFF) return 0;
  // As Windows answers: the high-order bits for a held key, the low bit for a lock that is on.
  const unsigned held = Held(static_cast<KeyByte>(nVirtKey)) ? 0xFF80u : 0u;
  const unsigned on = toggled_[nVirtKey] ? 1u : 0u;
  return static_cast<KeyState>(held | on);
}

void SimulatedKeyboard::OverrideMapping(KeyByte key, unsigned result) {
  overridden_[key] = true;
  overrides_[key] = result;
}

bool SimulatedKeyboard::AnyInjectedKeyHeld() const {
  return std::any_of(injected_.begin(), injected_.end(), [](bool held) { return held; });
}
