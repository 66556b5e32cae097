#include "platform/x11/x11_system_colors.h"

namespace {

constexpr TColor kSystemIndexMask = 0xFF;
constexpr TColor kColorWindowText = 8;
constexpr TColor kColorHighlight = 13;
constexpr TColor kColorBtnFace = 15;

// The keyboard's ground is the selection colour of current Windows, the system the layout was
// drawn on, so the window reads the same on both desktops; GTK and Qt themes name no colour that
// every X11 desktop shares.
constexpr Rgb kHighlight = 0x0078D7;

}  // namespace

Rgb RgbOf(TColor color) {
  if (IsSystemColor(color)) {
    switch (color & kSystemIndexMask) {
      case kColorHighlight:
        return kHighlight;
      case kColorBtnFace:
        return button_shades::kFace;
      case kColorWindowText:
      default:
        return button_shades::kText;
    }
  }
  const Rgb red = color & 0xFF;
  const Rgb green = (color >> 8) & 0xFF;
  const Rgb blue = (color >> 16) & 0xFF;
  return (red << 16) | (green << 8) | blue;
}
