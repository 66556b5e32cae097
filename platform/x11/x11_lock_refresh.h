#pragma once

class TForm;

// Has the keyboard show its lock states anew, in its own turn of the message loop. Kept apart
// from Xlib, whose Button2 ... Button5 macros would clash with the form's controls.
void RefreshLockStates(TForm& form);
