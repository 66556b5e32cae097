#pragma once

#include "keys/key_tap.h"
#include "toolkit/widgets.h"

// A click on a lock key: taps it unless the key reads as physically held, then sets the lamp
// from the state read back, lime for on and white for off. Every read is a fresh call, and the
// state is read after the tap because the system may apply a lock only at the key's release.
void ToggleLockKey(InputServices& input, KeyByte virtualKey, Extended extended, TShape& lamp);

// The lamp as the lock reads now: lime for on, white for off, unchanged while the key is held.
// Two fresh reads, one for each colour, as the end of a click makes them.
void ShowLockState(InputServices& input, KeyByte virtualKey, TShape& lamp);
