#pragma once

#include "toolkit/input_services.h"

// The PC set-1 scan code of every virtual key the keyboard sends, as MapVirtualKeyA with map
// type 0 answers on a US keyboard: the make code without its E0 prefix, so the Up arrow and
// keypad 8 share 0x48 and only the extended-key flag tells them apart. 0 for any other key.
KeyByte PcScanCode(KeyByte virtualKey);
