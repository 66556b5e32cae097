// The shared look of the Linux builds: see linux_drawing.h.
#include "platform/linux/linux_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/form.h"

namespace {

namespace shade = button_shades;

constexpr TColor kSystemIndexMask = 0xFF;
constexpr TColor kColorWindowText = 8;
constexpr TColor kColorHighlight = 13;
constexpr TColor kColorBtnFace = 15;

// The keyboard's ground is the selection colour of current Windows, the system the layout was
// drawn on, so the window reads the same on every desktop; GTK and Qt themes name no colour that
// every Linux desktop shares.
constexpr Rgb kHighlight = 0x0078D7;

// A caption needs the button's two bevels on each side and a pixel of air.
constexpr int kCaptionInset = 3;

// One ring of a bevel, `line` thick: top and left in one colour, bottom and right in another.
void Ring(Band* bands, const DrawRect& r, int line, Rgb topLeft, Rgb bottomRight) {
  bands[0] = {{r.x, r.y, r.width, line}, topLeft};
  bands[1] = {{r.x, r.y, line, r.height}, topLeft};
  bands[2] = {{r.x, r.y + r.height - line, r.width, line}, bottomRight};
  bands[3] = {{r.x + r.width - line, r.y, line, r.height}, bottomRight};
}

// Two rings, the outer one at the button's edge and the inner one just inside it.
void Bevel(ButtonDrawing& drawing, const DrawRect& r, int line, std::array<Rgb, 4> colors) {
  Ring(&drawing.bevel[0], r, line, colors[0], colors[1]);
  Ring(&drawing.bevel[4], {r.x + line, r.y + line, r.width - 2 * line, r.height - 2 * line}, line,
       colors[2], colors[3]);
}

// The caption's box: inside both rings, moved down and right by `offset` as the face sinks.
DrawRect CaptionBox(const DrawRect& r, int line, int offset) {
  return {r.x + 2 * line + offset, r.y + 2 * line + offset, r.width - 4 * line,
          r.height - 4 * line};
}

}  // namespace

DrawRect DrawRect::United(const DrawRect& other) const {
  if (Empty()) return other;
  if (other.Empty()) return *this;
  const int left = std::min(x, other.x);
  const int top = std::min(y, other.y);
  const int right = std::max(x + width, other.x + other.width);
  const int bottom = std::max(y + height, other.y + other.height);
  return {left, top, right - left, bottom - top};
}

DrawRect DrawRect::Clipped(int clipWidth, int clipHeight) const {
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  const int right = std::min(x + width, clipWidth);
  const int bottom = std::min(y + height, clipHeight);
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

Rgb RgbOf(TColor color) {
  if (IsSystemColor(color)) {
    switch (color & kSystemIndexMask) {
      case kColorHighlight:
        return kHighlight;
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

std::string ShownCaption(std::string_view caption) {
  std::string shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size())
      ++i;
    else if (caption[i] == '&')
      continue;
    shown += caption[i];
  }
  return shown;
}

ButtonDrawing PushButtonDrawing(const TButton& button, const DrawRect& bounds, int line,
                                bool held) {
  ButtonDrawing drawing;
  drawing.face = bounds;
  if (held) {
    Bevel(drawing, bounds, line,
          {shade::kDarkShadow, shade::kDarkShadow, shade::kShadow, shade::kShadow});
  } else {
    Bevel(drawing, bounds, line,
          {shade::kHighlight, shade::kDarkShadow, shade::kLight, shade::kShadow});
  }
  drawing.captionBox = CaptionBox(bounds, line, held ? line : 0);
  drawing.caption = ShownCaption(button.Caption());
  return drawing;
}

ButtonDrawing SpeedButtonDrawing(const TSpeedButton& button, const DrawRect& bounds, int line,
                                 double scale, bool held) {
  ButtonDrawing drawing;
  const bool sunk = held || button.Down();
  drawing.face = bounds;
  drawing.checkered = button.Down() && !held;
  if (sunk) {
    Bevel(drawing, bounds, line,
          {shade::kShadow, shade::kHighlight, shade::kDarkShadow, shade::kLight});
  } else {
    Bevel(drawing, bounds, line,
          {shade::kHighlight, shade::kDarkShadow, shade::kFace, shade::kShadow});
  }
  const int offset = sunk ? line : 0;
  if (button.Glyph != nullptr) {
    const int width = static_cast<int>(std::lround(button.Glyph->width * scale));
    const int height = static_cast<int>(std::lround(button.Glyph->height * scale));
    drawing.glyphX = bounds.x + (bounds.width - width) / 2 + offset;
    drawing.glyphY = bounds.y + (bounds.height - height) / 2 + offset;
  }
  drawing.captionBox = CaptionBox(bounds, line, offset);
  drawing.caption = ShownCaption(button.Caption());
  return drawing;
}

bool CrowdsAKey(const TForm& form, double scale, double leastInset,
                const std::function<int(const std::string&)>& textWidth) {
  struct Key {
    int room;
    std::string caption;
  };
  std::vector<Key> keys;
  for (const ControlRef& control : form.Controls()) {
    // Only the keys have to fit their caption between the bevels; a label may overhang.
    if (!IsClickable(control)) continue;
    const TCaptionControl& key = *CaptionControlOf(control);
    const double inset = std::max(leastInset, kCaptionInset * scale);
    const int room = static_cast<int>(std::lround(key.Width * scale - 2 * inset));
    keys.push_back({room, ShownCaption(key.Caption())});
  }
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    return static_cast<long>(a.caption.size()) * b.room >
           static_cast<long>(b.caption.size()) * a.room;
  });
  return std::any_of(keys.begin(), keys.end(),
                     [&textWidth](const Key& key) { return textWidth(key.caption) > key.room; });
}
