#pragma once

#include "platform/win32/win32_api.h"

// Keyboard raw input for `window`, also while another application has the focus, so that a
// lock changed anywhere (a physical key, another program, or a tap of ours that the system
// applies later) is heard.
void ReceiveKeyboardInput(HWND window);

// Whether the WM_INPUT with this handle is Caps Lock, Num Lock or Scroll Lock, pressed or
// released. Nothing else of the input is looked at or kept.
bool IsLockKeyInput(HRAWINPUT input);
