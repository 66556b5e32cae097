#include "platform/x11/x11_control_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/x11/x11_caption.h"
#include "platform/x11/x11_fonts.h"
#include "platform/x11/x11_system_colors.h"

namespace {

namespace shade = button_shades;

// One ring of a bevel, `line` thick: top and left in one colour, bottom and right in another.
void Ring(X11Painter& painter, const PixelRect& r, int line, Rgb topLeft, Rgb bottomRight) {
  painter.Fill({r.x, r.y, r.width, line}, topLeft);
  painter.Fill({r.x, r.y, line, r.height}, topLeft);
  painter.Fill({r.x, r.y + r.height - line, r.width, line}, bottomRight);
  painter.Fill({r.x + r.width - line, r.y, line, r.height}, bottomRight);
}

PixelRect Inset(const PixelRect& r, int by) {
  return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

PixelRect Shifted(const PixelRect& r, int by) {
  return {r.x + by, r.y + by, r.width, r.height};
}

XftFont* FontOf(const X11Fonts& fonts, const TCaptionControl& control) {
  return control.FontStyle() == FontStyleSet::Bold ? fonts.Bold() : fonts.Plain();
}

void DrawPushButton(X11Painter& painter, const X11Fonts& fonts, const TButton& button,
                    const ControlLook& look) {
  const PixelRect& r = look.bounds;
  const int line = look.line;
  painter.Fill(r, shade::kFace);
  if (look.held) {
    Ring(painter, r, line, shade::kDarkShadow, shade::kDarkShadow);
    Ring(painter, Inset(r, line), line, shade::kShadow, shade::kShadow);
  } else {
    Ring(painter, r, line, shade::kHighlight, shade::kDarkShadow);
    Ring(painter, Inset(r, line), line, shade::kLight, shade::kShadow);
  }
  const PixelRect inside = Inset(r, 2 * line);
  painter.Text(FontOf(fonts, button), ShownCaption(button.Caption()),
               look.held ? Shifted(inside, line) : inside, look.text, true);
}

void DrawSpeedButton(X11Painter& painter, const X11Fonts& fonts, const TSpeedButton& button,
                     const ControlLook& look) {
  const double scale = look.scale;
  const PixelRect& r = look.bounds;
  const int line = look.line;
  const bool sunk = look.held || button.Down();
  if (button.Down() && !look.held) {
    painter.Checker(r, shade::kFace, shade::kHighlight);
  } else {
    painter.Fill(r, shade::kFace);
  }
  if (sunk) {
    Ring(painter, r, line, shade::kShadow, shade::kHighlight);
    Ring(painter, Inset(r, line), line, shade::kDarkShadow, shade::kLight);
  } else {
    Ring(painter, r, line, shade::kHighlight, shade::kDarkShadow);
    Ring(painter, Inset(r, line), line, shade::kFace, shade::kShadow);
  }
  const int offset = sunk ? line : 0;
  if (button.Glyph != nullptr) {
    const int width = static_cast<int>(std::lround(button.Glyph->width * scale));
    const int height = static_cast<int>(std::lround(button.Glyph->height * scale));
    painter.DrawPicture(*button.Glyph, r.x + (r.width - width) / 2 + offset,
                        r.y + (r.height - height) / 2 + offset);
  }
  const PixelRect inside = Inset(r, 2 * line);
  painter.Text(FontOf(fonts, button), ShownCaption(button.Caption()), Shifted(inside, offset),
               look.text, true);
}

void DrawLamp(X11Painter& painter, const TShape& lamp, const ControlLook& look) {
  painter.Circle(look.bounds, RgbOf(lamp.PenColor), RgbOf(lamp.BrushColor()), look.line);
}

void DrawLabel(X11Painter& painter, const X11Fonts& fonts, const TLabel& label,
               const ControlLook& look) {
  // A label sizes itself to its text, which in this font may be wider than the layout's.
  XftFont* font = FontOf(fonts, label);
  const std::string text = ShownCaption(label.Caption());
  PixelRect box = look.bounds;
  box.width = std::max(box.width, fonts.TextWidth(font, text));
  painter.Fill(box, look.ground);
  painter.Text(font, text, box, look.text, false);
}

}  // namespace

void DrawControl(X11Painter& painter, const X11Fonts& fonts, const ControlRef& control,
                 const ControlLook& look) {
  struct Drawing {
    X11Painter& painter;
    const X11Fonts& fonts;
    const ControlLook& look;
    void operator()(const TButton* button) const { DrawPushButton(painter, fonts, *button, look); }
    void operator()(const TSpeedButton* button) const {
      DrawSpeedButton(painter, fonts, *button, look);
    }
    void operator()(const TShape* lamp) const { DrawLamp(painter, *lamp, look); }
    void operator()(const TLabel* label) const { DrawLabel(painter, fonts, *label, look); }
    void operator()(const TImage* image) const {
      if (image->Image != nullptr) painter.DrawPicture(*image->Image, look.bounds.x, look.bounds.y);
    }
  };
  std::visit(Drawing{painter, fonts, look}, control);
}
