// The controls' look on Wayland, pixel for pixel the X11 build's: bevels, sunk toggles,
// lamps, labels and pictures, and the caption strip with its close box.
#include "platform/wayland/wayland_control_drawing.h"

#include <algorithm>
#include <cmath>

namespace {

namespace shade = wayland_shades;

constexpr TColor kSystemIndexMask = 0xFF;
constexpr TColor kColorWindowText = 8;
constexpr TColor kColorHighlight = 13;
constexpr TColor kColorBtnFace = 15;
// The selection colour of current Windows, the system the layout was drawn on.
constexpr Rgb kHighlightColor = 0x0078D7;
// The close box while the pointer is over it, and its cross.
constexpr Rgb kCloseHot = 0xE81123;
constexpr Rgb kCloseCrossHot = 0xFFFFFF;

// One ring of a bevel, `line` thick: top and left in one colour, bottom and right in another.
void Ring(WaylandCanvas& canvas, const SurfaceRect& r, int line, Rgb topLeft, Rgb bottomRight) {
  canvas.Fill({r.x, r.y, r.width, line}, topLeft);
  canvas.Fill({r.x, r.y, line, r.height}, topLeft);
  canvas.Fill({r.x, r.y + r.height - line, r.width, line}, bottomRight);
  canvas.Fill({r.x + r.width - line, r.y, line, r.height}, bottomRight);
}

SurfaceRect Inset(const SurfaceRect& r, int by) {
  return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

SurfaceRect Shifted(const SurfaceRect& r, int by) {
  return {r.x + by, r.y + by, r.width, r.height};
}

WaylandFont& FontOf(const WaylandFonts& fonts, const TCaptionControl& control) {
  return control.FontStyle() == FontStyleSet::Bold ? fonts.Bold() : fonts.Plain();
}

void DrawPushButton(WaylandCanvas& canvas, const WaylandFonts& fonts, const TButton& button,
                    const SurfaceControlLook& look) {
  const SurfaceRect& r = look.bounds;
  const int line = look.line;
  canvas.Fill(r, shade::kFace);
  if (look.held) {
    Ring(canvas, r, line, shade::kDarkShadow, shade::kDarkShadow);
    Ring(canvas, Inset(r, line), line, shade::kShadow, shade::kShadow);
  } else {
    Ring(canvas, r, line, shade::kHighlight, shade::kDarkShadow);
    Ring(canvas, Inset(r, line), line, shade::kLight, shade::kShadow);
  }
  const SurfaceRect inside = Inset(r, 2 * line);
  canvas.Text(FontOf(fonts, button), WaylandShownCaption(button.Caption()),
              look.held ? Shifted(inside, line) : inside, look.text, true);
}

void DrawSpeedButton(WaylandCanvas& canvas, const WaylandFonts& fonts, const TSpeedButton& button,
                     const SurfaceControlLook& look) {
  const SurfaceRect& r = look.bounds;
  const int line = look.line;
  const bool sunk = look.held || button.Down();
  if (button.Down() && !look.held) {
    canvas.Checker(r, shade::kFace, shade::kHighlight);
  } else {
    canvas.Fill(r, shade::kFace);
  }
  if (sunk) {
    Ring(canvas, r, line, shade::kShadow, shade::kHighlight);
    Ring(canvas, Inset(r, line), line, shade::kDarkShadow, shade::kLight);
  } else {
    Ring(canvas, r, line, shade::kHighlight, shade::kDarkShadow);
    Ring(canvas, Inset(r, line), line, shade::kFace, shade::kShadow);
  }
  const int offset = sunk ? line : 0;
  if (button.Glyph != nullptr) {
    const int width = static_cast<int>(std::lround(button.Glyph->width * look.scale));
    const int height = static_cast<int>(std::lround(button.Glyph->height * look.scale));
    canvas.DrawPicture(*button.Glyph, r.x + (r.width - width) / 2 + offset,
                       r.y + (r.height - height) / 2 + offset);
  }
  canvas.Text(FontOf(fonts, button), WaylandShownCaption(button.Caption()),
              Shifted(Inset(r, 2 * line), offset), look.text, true);
}

void DrawLabel(WaylandCanvas& canvas, const WaylandFonts& fonts, const TLabel& label,
               const SurfaceControlLook& look) {
  // A label sizes itself to its text, which in this font may be wider than the layout's.
  WaylandFont& font = FontOf(fonts, label);
  const std::string text = WaylandShownCaption(label.Caption());
  SurfaceRect box = look.bounds;
  box.width = std::max(box.width, font.TextWidth(text));
  canvas.Fill(box, look.ground);
  canvas.Text(font, text, box, look.text, false);
}

}  // namespace

Rgb WaylandRgbOf(TColor color) {
  if (IsSystemColor(color)) {
    switch (color & kSystemIndexMask) {
      case kColorHighlight:
        return kHighlightColor;
      case kColorBtnFace:
        return shade::kFace;
      case kColorWindowText:
      default:
        return shade::kText;
    }
  }
  const Rgb red = color & 0xFF;
  const Rgb green = (color >> 8) & 0xFF;
  const Rgb blue = (color >> 16) & 0xFF;
  return (red << 16) | (green << 8) | blue;
}

void DrawSurfaceControl(WaylandCanvas& canvas, const WaylandFonts& fonts, const ControlRef& control,
                        const SurfaceControlLook& look) {
  struct Drawing {
    WaylandCanvas& canvas;
    const WaylandFonts& fonts;
    const SurfaceControlLook& look;
    void operator()(const TButton* button) const { DrawPushButton(canvas, fonts, *button, look); }
    void operator()(const TSpeedButton* button) const {
      DrawSpeedButton(canvas, fonts, *button, look);
    }
    void operator()(const TShape* lamp) const {
      canvas.Circle(look.bounds, WaylandRgbOf(lamp->PenColor), WaylandRgbOf(lamp->BrushColor()),
                    look.line);
    }
    void operator()(const TLabel* label) const { DrawLabel(canvas, fonts, *label, look); }
    void operator()(const TImage* image) const {
      if (image->Image != nullptr) canvas.DrawPicture(*image->Image, look.bounds.x, look.bounds.y);
    }
  };
  std::visit(Drawing{canvas, fonts, look}, control);
}

void DrawCaptionStrip(WaylandCanvas& canvas, WaylandFont& font, const std::string& caption,
                      const SurfaceRect& strip, const SurfaceRect& closeBox, bool closeHot,
                      double scale) {
  canvas.Fill(strip, shade::kHighlight);
  const int line = std::max(1, static_cast<int>(std::lround(scale)));
  canvas.Fill({strip.x, strip.y + strip.height - line, strip.width, line}, shade::kLight);
  const int margin = static_cast<int>(std::lround(8 * scale));
  // Left-aligned text starts at its box's top, so the box is the text's own height, centred.
  const int textHeight = font.ascent() + font.descent();
  canvas.Text(font, caption,
              {strip.x + margin, strip.y + (strip.height - line - textHeight) / 2,
               closeBox.x - strip.x - margin, textHeight},
              shade::kText, false);
  canvas.Fill(closeBox, closeHot ? kCloseHot : shade::kHighlight);
  const double half = 5 * scale;
  const double centreX = closeBox.x + closeBox.width / 2.0;
  const double centreY = closeBox.y + closeBox.height / 2.0;
  const Rgb cross = closeHot ? kCloseCrossHot : shade::kText;
  canvas.Line(centreX - half, centreY - half, centreX + half, centreY + half, scale, cross);
  canvas.Line(centreX - half, centreY + half, centreX + half, centreY - half, scale, cross);
}
