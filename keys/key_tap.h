#pragma once

#include "toolkit/input_services.h"

// The scan code mapped last. Every key event a click sends takes its scan code from here, read
// just before the call, so between clicks it tells which key was mapped last.
extern KeyByte ScanCode;

enum class Extended : bool { No, Yes };

// The scan code a key event carries: the low byte of what MapVirtualKeyA answers, or, where it
// answers 0, the key's own PC scan code. Windows documents that it maps the keypad unreliably,
// and both it and Wine answer 0 for the keypad digits; a receiver that reads scan codes (games,
// remote desktops, terminal emulators) would lose those keys.
KeyByte ScanCodeOf(InputServices& input, KeyByte virtualKey);

// One press and one release of the virtual key through ScanCode. Keys that sit on the E0-prefixed
// half of a PC keyboard carry the extended-key flag on both events: MapVirtualKeyA gives Up the
// scan code of keypad 8, and only that flag tells a receiver which of the two was meant.
// A key whose PC scan code the system maps to another key's names it as `ownScanCode`, which then
// goes out whatever the system answers.
void TapKey(InputServices& input, KeyByte virtualKey, Extended extended = Extended::No,
            KeyByte ownScanCode = 0);
