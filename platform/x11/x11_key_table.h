#pragma once

#include <X11/X.h>

#include <span>

#include "toolkit/input_services.h"

// Which events of a virtual key a row covers: the keys that a PC keyboard has twice tell the two
// apart by the extended-key flag, as Home (extended) and keypad 7 with Num Lock off (plain) do.
enum class KeyFlagMatch { Any, Plain, Extended };

// One virtual key, or one half of it, and the physical key it names on an X server: found by
// the keysym in the key's first level, or else by the key's XKB name.
struct X11KeyRow {
  KeyByte virtualKey;
  KeyFlagMatch match;
  KeySym keysym;
  const char* xkbName;
};

std::span<const X11KeyRow> X11KeyTable();
