#pragma once

#include "platform/x11/x11_painter.h"
#include "toolkit/widgets.h"

class X11Fonts;

// What a control is drawn with besides its own properties.
struct ControlLook {
  PixelRect bounds;  // the control's place on the desktop's scale
  bool held;         // the mouse button is held on it, over it
  int line;          // one layout pixel of line on the desktop's scale
  double scale;      // desktop pixels per layout pixel
  Rgb ground;        // the window colour
  Rgb text;          // the window's font colour
};

// Paints one control from the model, in the look of the Windows controls it stands for.
void DrawControl(X11Painter& painter, const X11Fonts& fonts, const ControlRef& control,
                 const ControlLook& look);
