#pragma once

#include <cstdint>

#include "toolkit/input_services.h"

// The Linux input event code (evdev) of the physical key a virtual key names, with and without
// the extended-key flag; 0 where there is none. A compositor types what the seat's keymap puts
// on that physical key, so under any layout each key reaches the same place as on a PC.
std::uint32_t EvdevCodeOf(KeyByte virtualKey, bool extended);
