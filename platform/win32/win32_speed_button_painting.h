#pragma once

#include "platform/win32/win32_api.h"
#include "platform/win32/win32_form_appearance.h"
#include "toolkit/widgets.h"

// A button face like the push buttons': with visual styles on, the style's push button,
// pressed while the mouse holds it or the toggle is Down, lit while the pointer is over it;
// otherwise the classic raised face,
// sunken while held and, hatched lighter, while Down, its content one pixel lower and to the
// right while sunken. The picture or caption is centred on it, the caption bold when its
// style is.
void PaintSpeedButton(const DRAWITEMSTRUCT& item, const TSpeedButton& button,
                      const Win32FormAppearance& appearance, bool pointerOver);
