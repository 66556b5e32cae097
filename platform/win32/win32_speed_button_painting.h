#pragma once

#include "platform/win32/win32_api.h"
#include "platform/win32/win32_form_appearance.h"
#include "toolkit/widgets.h"

// A raised button face that is drawn sunken while the mouse holds it and, hatched lighter,
// while the toggle is Down; the picture or caption centred on it, one pixel lower and to the
// right while sunken, the caption bold when its style is.
void PaintSpeedButton(const DRAWITEMSTRUCT& item, const TSpeedButton& button,
                      const Win32FormAppearance& appearance);
