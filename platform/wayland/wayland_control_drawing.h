#pragma once

#include <string>

#include "platform/wayland/wayland_painter.h"
#include "toolkit/widgets.h"

// What a control is drawn with besides its own properties.
struct SurfaceControlLook {
  SurfaceRect bounds;  // the control's place in buffer pixels
  bool held;           // the mouse button is held on it, over it
  int line;            // one layout pixel of line in buffer pixels
  double scale;        // buffer pixels per layout pixel
  Rgb ground;          // the window colour
  Rgb text;            // the window's font colour
};

// Paints one control from the model, in the look of the Windows controls it stands for.
void DrawSurfaceControl(WaylandCanvas& canvas, const WaylandFonts& fonts, const ControlRef& control,
                        const SurfaceControlLook& look);

// The title strip layer-shell does not draw for us: the form's caption on the left, the close
// box on the right, red while the pointer is over it, as a Windows title bar shows them.
void DrawCaptionStrip(WaylandCanvas& canvas, WaylandFont& font, const std::string& caption,
                      const SurfaceRect& strip, const SurfaceRect& closeBox, bool closeHot,
                      double scale);
