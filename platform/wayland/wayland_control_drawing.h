#pragma once

#include <string>

#include "platform/wayland/wayland_painter.h"
#include "toolkit/colors.h"
#include "toolkit/widgets.h"

// A toolkit colour as the keyboard paints it: a fixed colour as it is, a system colour from the
// same fixed scheme the X11 build uses, so the keyboard reads the same on every Linux desktop.
Rgb WaylandRgbOf(TColor color);

// The shades of a raised button's face and edges, in the same scheme.
namespace wayland_shades {
inline constexpr Rgb kFace = 0xF0F0F0;
inline constexpr Rgb kHighlight = 0xFFFFFF;
inline constexpr Rgb kLight = 0xE3E3E3;
inline constexpr Rgb kShadow = 0xA0A0A0;
inline constexpr Rgb kDarkShadow = 0x696969;
inline constexpr Rgb kText = 0x000000;
}  // namespace wayland_shades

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
