#include "platform/x11/x11_fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "platform/x11/x11_caption.h"
#include "platform/x11/x11_connection.h"
#include "toolkit/form.h"

namespace {

// A caption needs the button's two bevels on each side and a pixel of air.
constexpr int kCaptionInset = 3;

}  // namespace

X11Fonts::X11Fonts(const X11Connection& connection, const TForm& form)
    : display_(connection.display()),
      screen_(connection.screen()),
      family_(form.FontName),
      displayName_(connection.name()),
      pixelSize_(std::abs(form.FontHeight) * connection.scale()),
      scale_(connection.scale()) {
  plain_ = Open(false, false);
  if (CrowdsAKey(form, plain_)) {
    XftFont* condensed = Open(false, true);
    if (condensed != nullptr) {
      XftFontClose(display_, plain_);
      plain_ = condensed;
      condensed_ = true;
    }
  }
  if (plain_ == nullptr) throw std::runtime_error(NoFontMessage());
}

std::string X11Fonts::NoFontMessage() const {
  return "no font matches \"" + family_ + "\" or stands in for it on the X display " + displayName_;
}

XftFont* X11Fonts::Bold() const {
  if (bold_ == nullptr) bold_ = Open(true, condensed_);
  if (bold_ == nullptr) throw std::runtime_error(NoFontMessage());
  return bold_;
}

X11Fonts::~X11Fonts() {
  if (plain_ != nullptr) XftFontClose(display_, plain_);
  if (bold_ != nullptr) XftFontClose(display_, bold_);
}

XftFont* X11Fonts::Open(bool bold, bool condensed) const {
  return XftFontOpen(display_, screen_, XFT_FAMILY, XftTypeString, family_.c_str(), XFT_PIXEL_SIZE,
                     XftTypeDouble, pixelSize_, XFT_WEIGHT, XftTypeInteger,
                     bold ? XFT_WEIGHT_BOLD : FC_WEIGHT_REGULAR, FC_WIDTH, XftTypeInteger,
                     condensed ? FC_WIDTH_CONDENSED : FC_WIDTH_NORMAL, nullptr);
}

int X11Fonts::TextWidth(XftFont* font, const std::string& text) const {
  XGlyphInfo extents{};
  XftTextExtentsUtf8(display_, font, reinterpret_cast<const FcChar8*>(text.data()),
                     static_cast<int>(text.size()), &extents);
  return extents.xOff;
}

// The keys most likely to crowd, the longest captions for their room, are measured first: the
// answer is the same, and most often found after a few glyphs instead of the whole set.
bool X11Fonts::CrowdsAKey(const TForm& form, XftFont* font) const {
  if (font == nullptr) return false;
  struct Key {
    int room;
    std::string caption;
  };
  std::vector<Key> keys;
  for (const ControlRef& control : form.Controls()) {
    // Only the keys have to fit their caption between the bevels; a label may overhang.
    if (!IsClickable(control)) continue;
    const TCaptionControl& key = *CaptionControlOf(control);
    const int room = static_cast<int>(std::lround((key.Width - 2 * kCaptionInset) * scale_));
    keys.push_back({room, ShownCaption(key.Caption())});
  }
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    return static_cast<long>(a.caption.size()) * b.room >
           static_cast<long>(b.caption.size()) * a.room;
  });
  for (const Key& key : keys) {
    if (TextWidth(font, key.caption) > key.room) return true;
  }
  return false;
}
