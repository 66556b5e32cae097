#pragma once

#include "toolkit/input_services.h"

// The scan code mapped last. Every key event a click sends takes its scan code from here, read
// just before the call, so between clicks it tells which key was mapped last.
extern KeyByte ScanCode;

enum class Extended : bool { No, Yes };

// One press and one release of the virtual key through ScanCode. Keys that sit on the E0-prefixed
// half of a PC keyboard carry the extended-key flag on both events: MapVirtualKeyA gives Up the
// scan code of keypad 8, and only that flag tells a receiver which of the two was meant.
void TapKey(InputServices& input, KeyByte virtualKey, Extended extended = Extended::No);
