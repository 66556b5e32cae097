// The controls' look on Wayland, pixel for pixel the X11 build's: bevels, sunk toggles,
// lamps, labels and pictures, and the caption strip with its close box.
#include "platform/wayland/wayland_control_drawing.h"

#include <algorithm>
#include <cmath>

namespace {

namespace shade = button_shades;

// The close box while the pointer is over it, and its cross.
constexpr Rgb kCloseHot = 0xE81123;
constexpr Rgb kCloseCrossHot = 0xFFFFFF;

// The style is compared for equality, so anything other than exactly Bold gets the plain font.
WaylandFont& FontOf(const WaylandFonts& fonts, const TCaptionControl& control) {
  return control.FontStyle() == FontStyleSet::Bold ? fonts.Bold() : fonts.Plain();
}

// The width is measured on the same shown caption that is painted, not on the raw Caption.
void DrawLabel(WaylandCanvas& canvas, const WaylandFonts& fonts, const TLabel& label,
               const SurfaceControlLook& look) {
  WaylandFont& font = FontOf(fonts, label);
  const std::string text = ShownCaption(label.Caption());
  PaintLabel(canvas, font, text, font.TextWidth(text), look.bounds, look.ground, look.text);
}

}  // namespace

// Picks the drawing by the kind of control the ControlRef holds; a kind added there needs an
// overload here too. Nothing clears the bounds first: Repaint fills them with the ground colour
// before the call. Only the two button kinds use look.held.
void DrawSurfaceControl(WaylandCanvas& canvas, const WaylandFonts& fonts, const ControlRef& control,
                        const SurfaceControlLook& look) {
  struct Drawing {
    WaylandCanvas& canvas;
    const WaylandFonts& fonts;
    const SurfaceControlLook& look;
    void operator()(const TButton* button) const {
      PaintButton(canvas, FontOf(fonts, *button),
                  PushButtonDrawing(*button, look.bounds, look.line, look.held), nullptr,
                  look.text);
    }
    void operator()(const TSpeedButton* button) const {
      PaintButton(canvas, FontOf(fonts, *button),
                  SpeedButtonDrawing(*button, look.bounds, look.line, look.scale, look.held),
                  button->Glyph, look.text);
    }
    void operator()(const TShape* lamp) const {
      canvas.Circle(look.bounds, RgbOf(lamp->PenColor), RgbOf(lamp->BrushColor()), look.line);
    }
    void operator()(const TLabel* label) const { DrawLabel(canvas, fonts, *label, look); }
    void operator()(const TImage* image) const {
      // With no picture set, the ground stays as it is. Only the corner of the bounds is passed,
      // not their size.
      if (image->Image != nullptr) canvas.DrawPicture(*image->Image, look.bounds.x, look.bounds.y);
    }
  };
  std::visit(Drawing{canvas, fonts, look}, control);
}

void DrawCaptionStrip(WaylandCanvas& canvas, WaylandFont& font, const std::string& caption,
                      const SurfaceRect& strip, const SurfaceRect& closeBox, bool closeHot,
                      double scale) {
  canvas.Fill(strip, shade::kHighlight);
  // Never thinner than one pixel: a scale of 1.25 gives 1, and 1.5 gives 2.
  const int line = std::max(1, static_cast<int>(std::lround(scale)));
  canvas.Fill({strip.x, strip.y + strip.height - line, strip.width, line}, shade::kLight);
  const int margin = static_cast<int>(std::lround(8 * scale));
  // Left-aligned text starts at its box's top, so the box is the text's own height, centred.
  const int textHeight = font.ascent() + font.descent();
  // The text is centred in the height above the bottom line: a strip of 22 with a line of 1 and
  // text 15 high starts it 3 down. Its box ends where the close box begins.
  canvas.Text(font, caption,
              {strip.x + margin, strip.y + (strip.height - line - textHeight) / 2,
               closeBox.x - strip.x - margin, textHeight},
              shade::kText, false);
  // Filled after the strip and its bottom line, so the box's colour covers the line where they
  // overlap.
  canvas.Fill(closeBox, closeHot ? kCloseHot : shade::kHighlight);
  const double half = 5 * scale;
  // Halved as doubles, so an odd size keeps its true middle: a box 51 wide has its centre 25.5 in.
  const double centreX = closeBox.x + closeBox.width / 2.0;
  const double centreY = closeBox.y + closeBox.height / 2.0;
  const Rgb cross = closeHot ? kCloseCrossHot : shade::kText;
  canvas.Line(centreX - half, centreY - half, centreX + half, centreY + half, scale, cross);
  canvas.Line(centreX - half, centreY + half, centreX + half, centreY - half, scale, cross);
}
