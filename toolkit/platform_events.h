#pragma once

#include "toolkit/form.h"
#include "toolkit/widgets.h"

// The only ways a platform layer tells the core that something happened. Each runs as one
// event of the application's loop, so whatever a handler throws is reported and the loop goes
// on, and no platform writes a model's state itself.

// A click completed on the control: pressed and released over it.
void InputClick(TForm& form, const ControlRef& control);
// The user, the session or a signal asked the form to close.
void InputClose(TForm& form);
// The system's lock states changed, by this program's keys or anyone else's.
void InputLockStateChange(TForm& form);
