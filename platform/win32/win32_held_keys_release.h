#pragma once

#include "toolkit/input_services.h"

// From now on a crash, before it goes on as it would, sends the key-ups that closing the
// window sends, so a toggle held down does not stay held for the whole desktop.
void ReleaseHeldKeysOnCrash(InputServices& input);
