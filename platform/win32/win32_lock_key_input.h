#pragma once

#include "platform/win32/win32_api.h"

// Keyboard raw input for `window`, also while another application has the focus, so that a
// lock changed anywhere (a physical key, another program, or a tap of ours that the system
// applies later) is heard.
void ReceiveKeyboardInput(HWND window);

// Whether the WM_INPUT with this handle is the release of Caps Lock, Num Lock or Scroll Lock.
// Only then is the lock worth reading: while its key is down it reads as neither on nor off,
// and a refresh then would write the legends for nothing. Nothing else of the input is looked
// at or kept.
bool IsLockKeyRelease(HRAWINPUT input);
