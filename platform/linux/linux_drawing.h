// The controls' look that the X11 and the Wayland builds share, free of either window system:
// the fixed colour scheme, the captions as keys show them, the rectangles a button is drawn with
// and whether a font crowds the keys. Each build draws these with its own text and pixels.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "toolkit/colors.h"
#include "toolkit/picture.h"
#include "toolkit/widgets.h"

class TForm;

// Colours as the painters take them: 0xRRGGBB.
using Rgb = std::uint32_t;

// A rectangle in the pixels drawn into.
struct DrawRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool Contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
  bool Empty() const { return width <= 0 || height <= 0; }
  bool Overlaps(const DrawRect& other) const {
    return x < other.x + other.width && other.x < x + width && y < other.y + other.height &&
           other.y < y + height;
  }
  DrawRect United(const DrawRect& other) const;
  DrawRect Clipped(int width, int height) const;
};

// A toolkit colour as the keyboard paints it: a fixed colour as it is, a system colour from one
// fixed scheme, as neither X11 nor Wayland has system colours to follow, so the keyboard reads
// the same on every Linux desktop.
Rgb RgbOf(TColor color);

// The shades of a raised button's face and edges, in the same scheme.
namespace button_shades {
inline constexpr Rgb kFace = 0xF0F0F0;
inline constexpr Rgb kHighlight = 0xFFFFFF;
inline constexpr Rgb kLight = 0xE3E3E3;
inline constexpr Rgb kShadow = 0xA0A0A0;
inline constexpr Rgb kDarkShadow = 0x696969;
inline constexpr Rgb kText = 0x000000;
}  // namespace button_shades

// A caption as a push button shows it: "&" marks the next character as the accelerator and is
// not shown, "&&" shows one "&". Accelerators are not underlined, as Windows hides them until
// the keyboard is used on the window, which never happens to this one.
std::string ShownCaption(std::string_view caption);

// One filled rectangle of a button's bevel.
struct Band {
  DrawRect rect;
  Rgb color;
};

// A button as it is drawn, back to front, in the look of the Windows control it stands for: its
// face in kFace, or checkered with kHighlight as a toggle that is down shows it; the two rings
// of its bevel; its glyph, if it has one; and its caption centred in its box.
struct ButtonDrawing {
  DrawRect face;
  bool checkered = false;
  std::array<Band, 8> bevel{};
  int glyphX = 0;  // the glyph's top-left corner
  int glyphY = 0;
  DrawRect captionBox;
  std::string caption;
};

// Draws `drawing` with any painter that fills, checkers, draws pictures and centres text in a
// font of its own kind, the face and bevel first, as they were computed.
template <typename Painter, typename Font>
void PaintButton(Painter& painter, Font&& font, const ButtonDrawing& drawing, const Picture* glyph,
                 Rgb text) {
  if (drawing.checkered) {
    painter.Checker(drawing.face, button_shades::kFace, button_shades::kHighlight);
  } else {
    painter.Fill(drawing.face, button_shades::kFace);
  }
  for (const Band& band : drawing.bevel) painter.Fill(band.rect, band.color);
  if (glyph != nullptr) painter.DrawPicture(*glyph, drawing.glyphX, drawing.glyphY);
  painter.Text(font, drawing.caption, drawing.captionBox, text, true);
}

// Draws a label's shown caption `text`, `textWidth` pixels wide in `font`, from the top-left
// corner of `box` on the window's ground. A label sizes itself to its text, which in this font
// may be wider than the layout's.
template <typename Painter, typename Font>
void PaintLabel(Painter& painter, Font&& font, const std::string& text, int textWidth, DrawRect box,
                Rgb ground, Rgb color) {
  box.width = std::max(box.width, textWidth);
  painter.Fill(box, ground);
  painter.Text(font, text, box, color, false);
}

// `bounds` is the button's place and `line` one layout pixel of line, both in the pixels drawn
// into; `held` is whether the mouse button is held on it, over it.
ButtonDrawing PushButtonDrawing(const TButton& button, const DrawRect& bounds, int line, bool held);
// `scale` is the pixels drawn into per layout pixel, which the glyph is drawn at.
ButtonDrawing SpeedButtonDrawing(const TSpeedButton& button, const DrawRect& bounds, int line,
                                 double scale, bool held);

// Whether a key's caption, measured by `textWidth` in pixels at `scale`, is wider than the room
// between its bevels: a caption keeps three layout pixels on each side, and never fewer than
// `leastInset` pixels. The keys most likely to crowd, the longest captions for their room, are
// measured first: the answer is the same, and most often found after a few glyphs.
bool CrowdsAKey(const TForm& form, double scale, double leastInset,
                const std::function<int(const std::string&)>& textWidth);
