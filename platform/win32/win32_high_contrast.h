#pragma once

#include "platform/win32/win32_api.h"
#include "platform/win32/win32_form_appearance.h"

// Whether the user has turned high contrast on. Read afresh each time the form paints, as the
// user can turn it on and off while the program runs.
bool HighContrastOn();

// The colour of text on the form's ground: the form's text colour, except in high contrast,
// where the ground is the highlight colour and only the highlight text colour is sure to read
// on it.
COLORREF GroundTextColor(const Win32FormAppearance& appearance);
