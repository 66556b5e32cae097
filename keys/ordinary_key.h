#pragma once

#include <string_view>

#include "keys/key_tap.h"

// What one ordinary key control sends. A single key taps `key`. A dual numpad key taps `key`
// (its numeric key) when Num Lock reads on and `navigation` when it reads off; like the physical
// keypad, neither carries the extended-key flag.
struct OrdinaryKey {
  std::string_view control;
  KeyByte key;
  Extended extended = Extended::No;
  KeyByte navigation = 0;
  // Where the system maps the key to another key's scan code, the one the PC keyboard sends.
  KeyByte ownScanCode = 0;

  constexpr bool IsDual() const { return navigation != 0; }
};

// A click on an ordinary key: its one tap, or for a dual key the two separate Num Lock reads,
// each compared whole, so nothing is sent while Num Lock reads as held.
void ClickOrdinaryKey(InputServices& input, const OrdinaryKey& key);
