// Painting on X11: see x11_painter.h.
#include "platform/x11/x11_painter.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "keyboard/pictures.h"
#include "platform/x11/x11_connection.h"
#include "toolkit/form.h"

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

namespace {

constexpr int kFullColourDepth = 32;

}  // namespace

std::vector<long> NetWmIconData() {
  std::vector<long> data;
  for (const IconImage& image : ProgramIconImages()) {
    if (image.bitsPerPixel != kFullColourDepth) continue;
    data.push_back(image.picture.width);
    data.push_back(image.picture.height);
    for (std::uint32_t pixel : image.picture.pixels) data.push_back(static_cast<long>(pixel));
  }
  return data;
}

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;

}  // namespace

X11Painter::X11Painter(const X11Connection& connection, Drawable target)
    : display_(connection.display()), target_(target), scale_(connection.scale()) {
  const int screen = connection.screen();
  gc_ = XCreateGC(display_, target_, 0, nullptr);
  draw_ = XftDrawCreate(display_, target_, DefaultVisual(display_, screen),
                        DefaultColormap(display_, screen));
  XRenderPictFormat* format = XRenderFindVisualFormat(display_, DefaultVisual(display_, screen));
  targetPicture_ = XRenderCreatePicture(display_, target_, format, 0, nullptr);
}

X11Painter::~X11Painter() {
  const int screen = DefaultScreen(display_);
  for (auto& [rgb, color] : textColors_) {
    XftColorFree(display_, DefaultVisual(display_, screen), DefaultColormap(display_, screen),
                 &color);
  }
  for (auto& [picture, source] : pictures_) {
    XRenderFreePicture(display_, source.second);
    XFreePixmap(display_, source.first);
  }
  for (auto& [colors, tile] : checkers_) XFreePixmap(display_, tile);
  XRenderFreePicture(display_, targetPicture_);
  XftDrawDestroy(draw_);
  XFreeGC(display_, gc_);
}

namespace {

int BitsOf(unsigned long mask) {
  int bits = 0;
  for (; mask != 0; mask >>= 1) bits += static_cast<int>(mask & 1);
  return bits;
}

int ShiftOf(unsigned long mask) {
  int shift = 0;
  for (; mask != 0 && (mask & 1) == 0; mask >>= 1) ++shift;
  return shift;
}

// On a true-colour visual of eight bits a channel the server's AllocColor answers with the
// colour's own bits in the visual's places; computed here, it costs no round trip.
bool EightBitTrueColor(const Visual* visual) {
  return visual->c_class == TrueColor && BitsOf(visual->red_mask) == 8 &&
         BitsOf(visual->green_mask) == 8 && BitsOf(visual->blue_mask) == 8;
}

}  // namespace

unsigned long X11Painter::Pixel(Rgb color) {
  if (auto found = pixels_.find(color); found != pixels_.end()) return found->second;
  const Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
  if (EightBitTrueColor(visual)) {
    const unsigned long pixel =
        (static_cast<unsigned long>((color >> 16) & 0xFF) << ShiftOf(visual->red_mask)) |
        (static_cast<unsigned long>((color >> 8) & 0xFF) << ShiftOf(visual->green_mask)) |
        (static_cast<unsigned long>(color & 0xFF) << ShiftOf(visual->blue_mask));
    pixels_.emplace(color, pixel);
    return pixel;
  }
  XColor exact{};
  exact.red = static_cast<unsigned short>(((color >> 16) & 0xFF) * 0x101);
  exact.green = static_cast<unsigned short>(((color >> 8) & 0xFF) * 0x101);
  exact.blue = static_cast<unsigned short>((color & 0xFF) * 0x101);
  exact.flags = DoRed | DoGreen | DoBlue;
  XAllocColor(display_, DefaultColormap(display_, DefaultScreen(display_)), &exact);
  pixels_.emplace(color, exact.pixel);
  return exact.pixel;
}

XftColor* X11Painter::TextColor(Rgb color) {
  if (auto found = textColors_.find(color); found != textColors_.end()) return &found->second;
  XRenderColor value{};
  value.red = static_cast<unsigned short>(((color >> 16) & 0xFF) * 0x101);
  value.green = static_cast<unsigned short>(((color >> 8) & 0xFF) * 0x101);
  value.blue = static_cast<unsigned short>((color & 0xFF) * 0x101);
  value.alpha = 0xFFFF;
  XftColor allocated{};
  const int screen = DefaultScreen(display_);
  XftColorAllocValue(display_, DefaultVisual(display_, screen), DefaultColormap(display_, screen),
                     &value, &allocated);
  return &textColors_.emplace(color, allocated).first->second;
}

void X11Painter::Fill(const PixelRect& rect, Rgb color) {
  if (rect.width <= 0 || rect.height <= 0) return;
  XSetFillStyle(display_, gc_, FillSolid);
  XSetForeground(display_, gc_, Pixel(color));
  XFillRectangle(display_, target_, gc_, rect.x, rect.y, static_cast<unsigned>(rect.width),
                 static_cast<unsigned>(rect.height));
}

void X11Painter::Checker(const PixelRect& rect, Rgb first, Rgb second) {
  if (rect.width <= 0 || rect.height <= 0) return;
  auto found = checkers_.find({first, second});
  if (found == checkers_.end()) {
    const Pixmap tile =
        XCreatePixmap(display_, target_, 2, 2, DefaultDepth(display_, DefaultScreen(display_)));
    XSetFillStyle(display_, gc_, FillSolid);
    XSetForeground(display_, gc_, Pixel(first));
    XFillRectangle(display_, tile, gc_, 0, 0, 2, 2);
    XSetForeground(display_, gc_, Pixel(second));
    XDrawPoint(display_, tile, gc_, 1, 0);
    XDrawPoint(display_, tile, gc_, 0, 1);
    found = checkers_.emplace(std::make_pair(first, second), tile).first;
  }
  XSetTile(display_, gc_, found->second);
  XSetTSOrigin(display_, gc_, rect.x, rect.y);
  XSetFillStyle(display_, gc_, FillTiled);
  XFillRectangle(display_, target_, gc_, rect.x, rect.y, static_cast<unsigned>(rect.width),
                 static_cast<unsigned>(rect.height));
  XSetFillStyle(display_, gc_, FillSolid);
}

void X11Painter::Text(XftFont* font, const std::string& text, const PixelRect& box, Rgb color,
                      bool centred) {
  if (text.empty() || box.width <= 0 || box.height <= 0) return;
  const auto* bytes = reinterpret_cast<const FcChar8*>(text.data());
  const int length = static_cast<int>(text.size());
  XGlyphInfo extents{};
  XftTextExtentsUtf8(display_, font, bytes, length, &extents);
  int x = box.x;
  int y = box.y + font->ascent;
  if (centred) {
    x = box.x + (box.width - extents.xOff) / 2;
    y = box.y + (box.height - (font->ascent + font->descent)) / 2 + font->ascent;
  }
  XRectangle clip{static_cast<short>(box.x), static_cast<short>(box.y),
                  static_cast<unsigned short>(box.width), static_cast<unsigned short>(box.height)};
  XftDrawSetClipRectangles(draw_, 0, 0, &clip, 1);
  XftDrawStringUtf8(draw_, TextColor(color), font, x, y, bytes, length);
  XftDrawSetClip(draw_, nullptr);
}

void X11Painter::Circle(const PixelRect& box, Rgb outline, Rgb fill, int lineWidth) {
  const int diameter = box.width;
  const int x = box.x;
  const int y = box.y + (box.height - diameter) / 2;
  XSetFillStyle(display_, gc_, FillSolid);
  XSetForeground(display_, gc_, Pixel(fill));
  XFillArc(display_, target_, gc_, x, y, static_cast<unsigned>(diameter),
           static_cast<unsigned>(diameter), 0, 360 * 64);
  XSetForeground(display_, gc_, Pixel(outline));
  XSetLineAttributes(display_, gc_, static_cast<unsigned>(lineWidth), LineSolid, CapButt,
                     JoinMiter);
  const int inset = lineWidth / 2;
  XDrawArc(display_, target_, gc_, x + inset, y + inset,
           static_cast<unsigned>(diameter - lineWidth), static_cast<unsigned>(diameter - lineWidth),
           0, 360 * 64);
  XSetLineAttributes(display_, gc_, 0, LineSolid, CapButt, JoinMiter);
}

// The picture as a premultiplied ARGB source, its ground colour fully transparent.
XRenderPicture X11Painter::Source(const Picture& picture) {
  if (auto found = pictures_.find(&picture); found != pictures_.end()) return found->second.second;
  const std::uint32_t ground = picture.TransparentColor();
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(picture.width * picture.height));
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t pixel = picture.At(x, y) & 0xFFFFFF;
      argb[static_cast<std::size_t>(y * picture.width + x)] =
          pixel == (ground & 0xFFFFFF) ? 0 : (kOpaque | pixel);
    }
  }
  const auto width = static_cast<unsigned>(picture.width);
  const auto height = static_cast<unsigned>(picture.height);
  const Pixmap pixmap = XCreatePixmap(display_, target_, width, height, 32);
  XImage* image = XCreateImage(display_, nullptr, 32, ZPixmap, 0,
                               reinterpret_cast<char*>(argb.data()), width, height, 32, 0);
  GC gc = XCreateGC(display_, pixmap, 0, nullptr);
  XPutImage(display_, pixmap, gc, image, 0, 0, 0, 0, width, height);
  XFreeGC(display_, gc);
  image->data = nullptr;  // the vector owns the pixels
  XDestroyImage(image);

  XRenderPictFormat* format = XRenderFindStandardFormat(display_, PictStandardARGB32);
  const XRenderPicture source = XRenderCreatePicture(display_, pixmap, format, 0, nullptr);
  if (scale_ != 1.0) {
    XTransform transform{};
    transform.matrix[0][0] = XDoubleToFixed(1.0 / scale_);
    transform.matrix[1][1] = XDoubleToFixed(1.0 / scale_);
    transform.matrix[2][2] = XDoubleToFixed(1.0);
    XRenderSetPictureTransform(display_, source, &transform);
    const bool whole = std::floor(scale_) == scale_;
    XRenderSetPictureFilter(display_, source, whole ? FilterNearest : FilterBilinear, nullptr, 0);
  }
  pictures_.emplace(&picture, std::make_pair(pixmap, source));
  return source;
}

void X11Painter::DrawPicture(const Picture& picture, int x, int y) {
  const XRenderPicture source = Source(picture);
  const auto width = static_cast<unsigned>(std::lround(picture.width * scale_));
  const auto height = static_cast<unsigned>(std::lround(picture.height * scale_));
  XRenderComposite(display_, PictOpOver, source, None, targetPicture_, 0, 0, 0, 0, x, y, width,
                   height);
}

namespace {

// A caption needs the button's two bevels on each side and a pixel of air: three layout pixels,
// and never fewer desktop pixels, as no line is drawn thinner than one pixel.
constexpr double kCaptionInset = 3;

constexpr double kLeastShrink = 0.8;

}  // namespace

X11Fonts::X11Fonts(const X11Connection& connection, const TForm& form)
    : display_(connection.display()),
      screen_(connection.screen()),
      family_(form.FontName),
      displayName_(connection.name()),
      pixelSize_(std::abs(form.FontHeight) * connection.scale()),
      shownSize_(pixelSize_),
      scale_(connection.scale()) {
  plain_ = Open(false, false, pixelSize_);
  // Type smaller than the layout's does not shrink in step with it: hinted to whole pixels, its
  // letters keep their width, and at 72 dpi even the condensed face fills "F10" to its bevels
  // and runs "Caps" into "Scroll". There, the condensed face a pixel smaller at a time, down to
  // four fifths of the size.
  if (Crowds(form, plain_)) {
    const double least = scale_ < 1 ? kLeastShrink * pixelSize_ : pixelSize_;
    for (double size = pixelSize_; size >= least; size -= 1) {
      XftFont* condensed = Open(false, true, size);
      if (condensed == nullptr) break;
      if (plain_ != nullptr) XftFontClose(display_, plain_);
      plain_ = condensed;
      condensed_ = true;
      shownSize_ = size;
      if (!Crowds(form, plain_)) break;
    }
  }
  if (plain_ == nullptr) throw std::runtime_error(NoFontMessage());
}

std::string X11Fonts::NoFontMessage() const {
  return "no font matches \"" + family_ + "\" or stands in for it on the X display " + displayName_;
}

XftFont* X11Fonts::Bold() const {
  if (bold_ == nullptr) bold_ = Open(true, condensed_, shownSize_);
  if (bold_ == nullptr) throw std::runtime_error(NoFontMessage());
  return bold_;
}

X11Fonts::~X11Fonts() {
  if (plain_ != nullptr) XftFontClose(display_, plain_);
  if (bold_ != nullptr) XftFontClose(display_, bold_);
}

XftFont* X11Fonts::Open(bool bold, bool condensed, double pixelSize) const {
  return XftFontOpen(display_, screen_, XFT_FAMILY, XftTypeString, family_.c_str(), XFT_PIXEL_SIZE,
                     XftTypeDouble, pixelSize, XFT_WEIGHT, XftTypeInteger,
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
bool X11Fonts::Crowds(const TForm& form, XftFont* font) const {
  return CrowdsAKey(form, font) || RunsLabelsTogether(form, font);
}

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
    const double inset = std::max(kCaptionInset, kCaptionInset * scale_);
    const int room = static_cast<int>(std::lround(key.Width * scale_ - 2 * inset));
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

// A label is as wide as its text in this font, and never narrower than its place at the scale,
// as the Windows program sizes its labels away from 96 dpi. Small type does not shrink in step
// with the layout (at 72 dpi "Caps" grows into "Scroll"), so the font crowds the form where a
// label so measured reaches the next label on its line, or the window's edge.
bool X11Fonts::RunsLabelsTogether(const TForm& form, XftFont* font) const {
  if (font == nullptr) return false;
  const auto scaled = [this](int length) { return static_cast<int>(std::lround(length * scale_)); };
  std::vector<const TLabel*> labels;
  for (const ControlRef& control : form.Controls()) {
    if (const auto* label = std::get_if<TLabel*>(&control)) labels.push_back(*label);
  }
  for (const TLabel* label : labels) {
    const int left = scaled(label->Left);
    const int placed = scaled(label->Left + label->Width) - left;
    const int right = left + std::max(placed, TextWidth(font, ShownCaption(label->Caption())));
    if (right > scaled(form.ClientWidth)) return true;
    for (const TLabel* next : labels) {
      const bool sameLine =
          next->Top < label->Top + label->Height && label->Top < next->Top + next->Height;
      if (sameLine && next->Left > label->Left && right > scaled(next->Left)) return true;
    }
  }
  return false;
}
