// Painting on X11: see x11_painter.h.
#include "platform/x11/x11_painter.h"

#include <X11/Xutil.h>
#include <fontconfig/fcfreetype.h>
#include <freetype/ftadvanc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "keyboard/pictures.h"
#include "platform/x11/x11_connection.h"
#include "toolkit/form.h"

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
// Drawings held before the next part starts a new batch, and room for the part that passes it.
constexpr std::size_t kMostHeld = 448;
constexpr std::size_t kHeldRoom = 512;

}  // namespace

X11Painter::X11Painter(const X11Connection& connection)
    : display_(connection.display()), scale_(connection.scale()) {
  held_.reserve(kHeldRoom);
  const int screen = connection.screen();
  gc_ = XCreateGC(display_, connection.root(), 0, nullptr);
  draw_ = XftDrawCreate(display_, None, DefaultVisual(display_, screen),
                        DefaultColormap(display_, screen));
}

// Xft makes its picture of the drawable when it first draws there, and lets it go here.
void X11Painter::Retarget(Drawable target) {
  if (target == target_) return;
  target_ = target;
  XftDrawChange(draw_, target_);
  if (targetPicture_ != None) XRenderFreePicture(display_, targetPicture_);
  targetPicture_ = None;
  if (target_ == None) return;
  const int screen = DefaultScreen(display_);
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
  if (targetPicture_ != None) XRenderFreePicture(display_, targetPicture_);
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

namespace {

bool Within(const PixelRect& inner, const PixelRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace

// A drawing goes at the stage after the last of its part, or beside it when both fill in one
// colour: rectangles of one colour look the same in any order. Text is never merged within a
// part, as two texts of one request that overlap add up where separate ones would not.
void X11Painter::Hold(Drawing drawing) {
  drawing.stage = 0;
  if (held_.size() > partStart_) {
    const Drawing& last = held_.back();
    const bool beside =
        drawing.kind == Kind::kFill && last.kind == Kind::kFill && last.color == drawing.color;
    drawing.stage = beside ? last.stage : last.stage + 1;
  }
  partCover_ = partCover_.United(drawing.rect);
  held_.push_back(drawing);
}

void X11Painter::Fill(const PixelRect& rect, Rgb color) {
  if (rect.width <= 0 || rect.height <= 0) return;
  Hold({Kind::kFill, 0, color, 0, rect, nullptr, 0, 0, 0, 0, 0, nullptr});
}

void X11Painter::Checker(const PixelRect& rect, Rgb first, Rgb second) {
  if (rect.width <= 0 || rect.height <= 0) return;
  Hold({Kind::kChecker, 0, first, second, rect, nullptr, 0, 0, 0, 0, 0, nullptr});
}

// The glyphs are placed here as Xft would place the string, so that text without a clip can go
// with others in one request.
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
  const std::size_t first = glyphs_.size();
  int penX = x;
  for (int at = 0; at < length;) {
    FcChar32 character = 0;
    const int used = FcUtf8ToUcs4(bytes + at, &character, length - at);
    if (used <= 0) {  // Xft draws nothing of a string that is not UTF-8
      glyphs_.resize(first);
      return;
    }
    at += used;
    const FT_UInt glyph = XftCharIndex(display_, font, character);
    glyphs_.push_back({glyph, static_cast<short>(penX), static_cast<short>(y)});
    XGlyphInfo advance{};
    XftGlyphExtents(display_, font, &glyph, 1, &advance);
    penX += advance.xOff;
  }
  const PixelRect ink{x - extents.x, y - extents.y, extents.width, extents.height};
  const bool inside = extents.width == 0 || extents.height == 0 || Within(ink, box);
  Hold({inside ? Kind::kText : Kind::kClippedText, 0, color, 0, box, font, x, y, 0, first,
        glyphs_.size() - first, nullptr});
}

void X11Painter::Circle(const PixelRect& box, Rgb outline, Rgb fill, int lineWidth) {
  const int diameter = box.width;
  // What the wide outline may touch: a pixel around the circle.
  const PixelRect cover{box.x - 1, box.y + (box.height - diameter) / 2 - 1, diameter + 2,
                        diameter + 2};
  Hold({Kind::kCircle, 0, outline, fill, cover, nullptr, box.x, box.y + (box.height - diameter) / 2,
        lineWidth, 0, 0, nullptr});
}

void X11Painter::DrawPicture(const Picture& picture, int x, int y) {
  const int width = static_cast<int>(std::lround(picture.width * scale_));
  const int height = static_cast<int>(std::lround(picture.height * scale_));
  Hold({Kind::kPicture, 0, 0, 0, {x, y, width, height}, nullptr, x, y, 0, 0, 0, &picture});
}

// The first paint of the keyboard is some 940 drawings; held all at once, with the order they
// are sent in, they raised the peak of the process's memory by a quarter of a MiB. Sent in
// batches of a few hundred, they lose few of their groups, and a Shift click's redraw still
// goes in one.
void X11Painter::BeginPart() {
  EndPart();
  if (held_.size() >= kMostHeld) Flush();
}

// A part that overlaps one held before it is drawn after all of those.
void X11Painter::EndPart() {
  if (held_.size() == partStart_) return;
  const bool overlaps =
      std::any_of(heldCovers_.begin(), heldCovers_.end(),
                  [&](const PixelRect& cover) { return cover.Overlaps(partCover_); });
  if (overlaps) {
    Send(partStart_);
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(partStart_));
    heldCovers_.clear();
  }
  heldCovers_.push_back(partCover_);
  partStart_ = held_.size();
  partCover_ = {};
}

void X11Painter::Flush() {
  EndPart();
  Send(held_.size());
  held_.clear();
  glyphs_.clear();
  heldCovers_.clear();
  partStart_ = 0;
}

// Stage by stage; within a stage, the parts do not overlap, so drawings of one kind and look go
// together.
void X11Painter::Send(std::size_t count) {
  std::vector<std::size_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = i;
  const auto key = [&](std::size_t i) {
    const Drawing& d = held_[i];
    return std::make_tuple(d.stage, static_cast<int>(d.kind), d.color, d.second, d.font);
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
  for (std::size_t begin = 0; begin < count;) {
    std::size_t end = begin + 1;
    while (end < count && key(order[end]) == key(order[begin])) ++end;
    const Kind kind = held_[order[begin]].kind;
    if (kind == Kind::kFill) {
      SendFills(&order[begin], end - begin);
    } else if (kind == Kind::kText) {
      SendTexts(&order[begin], end - begin);
    } else {
      for (std::size_t i = begin; i < end; ++i) SendOne(held_[order[i]]);
    }
    begin = end;
  }
}

void X11Painter::SendFills(const std::size_t* order, std::size_t count) {
  std::vector<XRectangle> rects;
  rects.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const PixelRect& r = held_[order[i]].rect;
    rects.push_back({static_cast<short>(r.x), static_cast<short>(r.y),
                     static_cast<unsigned short>(r.width), static_cast<unsigned short>(r.height)});
  }
  XSetFillStyle(display_, gc_, FillSolid);
  XSetForeground(display_, gc_, Pixel(held_[order[0]].color));
  XFillRectangles(display_, target_, gc_, rects.data(), static_cast<int>(rects.size()));
}

void X11Painter::SendTexts(const std::size_t* order, std::size_t count) {
  // Every glyph of these texts with its place, so that one request draws them all.
  std::vector<XftGlyphSpec> placed;
  for (std::size_t i = 0; i < count; ++i) {
    const Drawing& d = held_[order[i]];
    placed.insert(placed.end(), glyphs_.begin() + static_cast<std::ptrdiff_t>(d.glyphs),
                  glyphs_.begin() + static_cast<std::ptrdiff_t>(d.glyphs + d.glyphCount));
  }
  if (placed.empty()) return;
  const Drawing& first = held_[order[0]];
  XftDrawGlyphSpec(draw_, TextColor(first.color), first.font, placed.data(),
                   static_cast<int>(placed.size()));
}

void X11Painter::SendOne(const Drawing& d) {
  const PixelRect& rect = d.rect;
  switch (d.kind) {
    case Kind::kFill:
    case Kind::kText:
      break;
    case Kind::kChecker: {
      auto found = checkers_.find({d.color, d.second});
      if (found == checkers_.end()) {
        const Pixmap tile = XCreatePixmap(display_, DefaultRootWindow(display_), 2, 2,
                                          DefaultDepth(display_, DefaultScreen(display_)));
        XSetFillStyle(display_, gc_, FillSolid);
        XSetForeground(display_, gc_, Pixel(d.color));
        XFillRectangle(display_, tile, gc_, 0, 0, 2, 2);
        XSetForeground(display_, gc_, Pixel(d.second));
        XDrawPoint(display_, tile, gc_, 1, 0);
        XDrawPoint(display_, tile, gc_, 0, 1);
        found = checkers_.emplace(std::make_pair(d.color, d.second), tile).first;
      }
      XSetTile(display_, gc_, found->second);
      XSetTSOrigin(display_, gc_, rect.x, rect.y);
      XSetFillStyle(display_, gc_, FillTiled);
      XFillRectangle(display_, target_, gc_, rect.x, rect.y, static_cast<unsigned>(rect.width),
                     static_cast<unsigned>(rect.height));
      XSetFillStyle(display_, gc_, FillSolid);
      break;
    }
    case Kind::kClippedText: {
      XRectangle clip{static_cast<short>(rect.x), static_cast<short>(rect.y),
                      static_cast<unsigned short>(rect.width),
                      static_cast<unsigned short>(rect.height)};
      XftDrawSetClipRectangles(draw_, 0, 0, &clip, 1);
      XftDrawGlyphSpec(draw_, TextColor(d.color), d.font,
                       glyphs_.data() + static_cast<std::ptrdiff_t>(d.glyphs),
                       static_cast<int>(d.glyphCount));
      XftDrawSetClip(draw_, nullptr);
      break;
    }
    case Kind::kCircle: {
      const int diameter = rect.width - 2;
      XSetFillStyle(display_, gc_, FillSolid);
      XSetForeground(display_, gc_, Pixel(d.second));
      XFillArc(display_, target_, gc_, d.x, d.y, static_cast<unsigned>(diameter),
               static_cast<unsigned>(diameter), 0, 360 * 64);
      XSetForeground(display_, gc_, Pixel(d.color));
      XSetLineAttributes(display_, gc_, static_cast<unsigned>(d.lineWidth), LineSolid, CapButt,
                         JoinMiter);
      const int inset = d.lineWidth / 2;
      XDrawArc(display_, target_, gc_, d.x + inset, d.y + inset,
               static_cast<unsigned>(diameter - d.lineWidth),
               static_cast<unsigned>(diameter - d.lineWidth), 0, 360 * 64);
      XSetLineAttributes(display_, gc_, 0, LineSolid, CapButt, JoinMiter);
      break;
    }
    case Kind::kPicture:
      XRenderComposite(display_, PictOpOver, Source(*d.picture), None, targetPicture_, 0, 0, 0, 0,
                       d.x, d.y, static_cast<unsigned>(rect.width),
                       static_cast<unsigned>(rect.height));
      break;
  }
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
  const Pixmap pixmap = XCreatePixmap(display_, DefaultRootWindow(display_), width, height, 32);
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

namespace {

// A caption keeps never fewer desktop pixels than its three layout pixels of bevels and air, as
// no line is drawn thinner than one pixel.
constexpr double kLeastCaptionInset = 3;

constexpr double kLeastShrink = 0.8;

// The advances Xft gives the glyphs of a matched face, or bounds of them, read through FreeType
// alone: the plain face that crowds the keys is never drawn with, and opened in Xft it stayed
// open, its file mapped and its glyphs made and sent to the server, as Xft keeps the last fonts
// closed for their next use. Only what Xft measures in one clear way is measured here (an outline
// face without strikes, drawn upright, neither emboldened nor of fixed pitch); for anything else
// Usable() is false. The face and its library are let go with this object.
class MatchAdvances {
 public:
  explicit MatchAdvances(FcPattern* match) {
    FcChar8* file = nullptr;
    int index = 0;
    double pixelSize = 0;
    double aspect = 1;
    FcBool flag = FcFalse;
    int spacing = FC_PROPORTIONAL;
    int charWidth = 0;
    FcMatrix* matrix = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetCharSet(match, FC_CHARSET, 0, &charset_) != FcResultMatch ||
        FcPatternGetDouble(match, FC_PIXEL_SIZE, 0, &pixelSize) != FcResultMatch) {
      return;
    }
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetDouble(match, FC_ASPECT, 0, &aspect);
    if ((FcPatternGetBool(match, FC_EMBOLDEN, 0, &flag) == FcResultMatch && flag) ||
        (FcPatternGetBool(match, FC_VERTICAL_LAYOUT, 0, &flag) == FcResultMatch && flag) ||
        (FcPatternGetInteger(match, FC_SPACING, 0, &spacing) == FcResultMatch &&
         spacing >= FC_MONO) ||
        (FcPatternGetInteger(match, FC_CHAR_WIDTH, 0, &charWidth) == FcResultMatch &&
         charWidth != 0) ||
        (FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch &&
         (matrix->xx != 1 || matrix->xy != 0 || matrix->yx != 0 || matrix->yy != 1))) {
      return;
    }
    loadFlags_ = XftLoadFlags(match);
    if (FT_Init_FreeType(&library_) != 0) {
      library_ = nullptr;
      return;
    }
    if (FT_New_Face(library_, reinterpret_cast<const char*>(file), index, &face_) != 0) {
      face_ = nullptr;
      return;
    }
    // The size as Xft sets it: 26.6 points at 72 dpi, cut to whole 64ths.
    const auto height = static_cast<FT_F26Dot6>(pixelSize * 64.0);
    const auto width = static_cast<FT_F26Dot6>(pixelSize * aspect * 64.0);
    usable_ = FT_IS_SCALABLE(face_) && face_->num_fixed_sizes == 0 && !FT_HAS_COLOR(face_) &&
              FT_Set_Char_Size(face_, width, height, 0, 0) == 0;
  }
  MatchAdvances(const MatchAdvances&) = delete;
  MatchAdvances& operator=(const MatchAdvances&) = delete;
  ~MatchAdvances() {
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }

  // False also once a glyph would not load, where Xft would measure it otherwise.
  bool Usable() const { return usable_; }

  // Bounds of what Width() gives, from the glyphs' unhinted advances where FreeType reads those
  // from the font's tables alone: unhinted, or hinted lightly, which rounds an advance to whole
  // pixels and changes it no further. That costs no hinting, which for the first glyph of a face
  // prepares the whole face. Nothing where FreeType would have to load the glyphs, or for a face
  // its native hints decide alone.
  std::optional<int> Least(const std::string& text) { return Bound(text, -1); }
  std::optional<int> Most(const std::string& text) { return Bound(text, +1); }

  // The text's advance as XftTextExtentsUtf8 gives it: the glyphs up to the first byte that is
  // not UTF-8, a character the face lacks as glyph 0, each advance rounded to whole pixels.
  int Width(const std::string& text) {
    int width = 0;
    for (const FT_UInt glyph : Glyphs(text)) {
      if (!usable_) break;
      auto known = advances_.find(glyph);
      if (known == advances_.end()) {
        if (FT_Load_Glyph(face_, glyph, loadFlags_) != 0) {
          usable_ = false;
          break;
        }
        const FT_Pos advance = face_->glyph->advance.x;
        known = advances_.emplace(glyph, static_cast<int>(((advance + 32) & -64) >> 6)).first;
      }
      width += known->second;
    }
    return width;
  }

 private:
  std::vector<FT_UInt> Glyphs(const std::string& text) const {
    std::vector<FT_UInt> glyphs;
    const auto* bytes = reinterpret_cast<const FcChar8*>(text.data());
    int left = static_cast<int>(text.size());
    FcChar32 character = 0;
    for (int used = 0; left > 0 && (used = FcUtf8ToUcs4(bytes, &character, left)) > 0;
         bytes += used, left -= used) {
      glyphs.push_back(FcCharSetHasChar(charset_, character) ? FcFreeTypeCharIndex(face_, character)
                                                             : 0);
    }
    return glyphs;
  }

  // How near a half pixel an unhinted advance may round either way once hinted: it is rounded
  // from 26.6 pixels, and FreeType reads it in 16.16.
  static constexpr double kNearHalf = 1.0 / 32;

  std::optional<int> Bound(const std::string& text, int side) {
    if (!usable_ || FT_IS_TRICKY(face_)) return std::nullopt;
    int width = 0;
    for (const FT_UInt glyph : Glyphs(text)) {
      FT_Fixed advance = 0;  // 16.16 pixels
      if (FT_Get_Advance(face_, glyph, loadFlags_ | FT_ADVANCE_FLAG_FAST_ONLY, &advance) != 0) {
        return std::nullopt;
      }
      // Rounded to whole pixels as the hinted advance is, unless so near a half that the
      // hinted one may round the other way.
      const double pixels = static_cast<double>(advance) / 65536;
      const double below = std::floor(pixels);
      const bool nearHalf = std::abs(pixels - below - 0.5) < kNearHalf;
      width += static_cast<int>(nearHalf ? (side < 0 ? below : below + 1) : std::round(pixels));
    }
    return width;
  }

  // The load flags Xft takes from a match of an outline face drawn upright.
  static FT_Int32 XftLoadFlags(FcPattern* match) {
    FcBool antialias = FcTrue;
    FcBool bitmap = FcFalse;
    FcBool hinting = FcTrue;
    FcBool autohint = FcFalse;
    FcBool globalAdvance = FcTrue;
    int hintStyle = FC_HINT_FULL;
    int rgba = FC_RGBA_UNKNOWN;
    FcPatternGetBool(match, FC_ANTIALIAS, 0, &antialias);
    FcPatternGetBool(match, FC_EMBEDDED_BITMAP, 0, &bitmap);
    FcPatternGetBool(match, FC_HINTING, 0, &hinting);
    FcPatternGetBool(match, FC_AUTOHINT, 0, &autohint);
    FcPatternGetBool(match, FC_GLOBAL_ADVANCE, 0, &globalAdvance);
    FcPatternGetInteger(match, FC_HINT_STYLE, 0, &hintStyle);
    FcPatternGetInteger(match, FC_RGBA, 0, &rgba);
    FT_Int32 flags = FT_LOAD_DEFAULT;
    if (!bitmap && antialias) flags |= FT_LOAD_NO_BITMAP;
    if (!hinting || hintStyle == FC_HINT_NONE) flags |= FT_LOAD_NO_HINTING;
    if (!antialias) {
      flags |= FT_LOAD_TARGET_MONO;
    } else if (FC_HINT_NONE < hintStyle && hintStyle < FC_HINT_FULL) {
      flags |= FT_LOAD_TARGET_LIGHT;
    } else if (rgba == FC_RGBA_RGB || rgba == FC_RGBA_BGR) {
      flags |= FT_LOAD_TARGET_LCD;
    } else if (rgba == FC_RGBA_VRGB || rgba == FC_RGBA_VBGR) {
      flags |= FT_LOAD_TARGET_LCD_V;
    }
    if (autohint) flags |= FT_LOAD_FORCE_AUTOHINT;
    if (!globalAdvance) flags |= FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH;
    return flags;
  }

  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  FcCharSet* charset_ = nullptr;  // the match's
  FT_Int32 loadFlags_ = FT_LOAD_DEFAULT;
  bool usable_ = false;
  std::unordered_map<FT_UInt, int> advances_;
};

// The captions measured through FreeType before the plain face is taken to fit: the keys likeliest
// to crowd come first, and a face that fits them is opened in Xft and measured in full there, as
// its glyphs will be drawn from it.
constexpr int kMostMeasuredOutsideXft = 8;

}  // namespace

X11Fonts::X11Fonts(const X11Connection& connection, const TForm& form)
    : display_(connection.display()),
      screen_(connection.screen()),
      family_(form.FontName),
      displayName_(connection.name()),
      pixelSize_(std::abs(form.FontHeight) * connection.scale()),
      shownSize_(pixelSize_),
      scale_(connection.scale()) {
  // Only a face that is drawn with is opened in Xft: whether the plain match crowds the keys is
  // read through FreeType where that gives Xft's answer, and asked of Xft's font where not.
  FcPattern* plainMatch = Match(false, false, pixelSize_);
  std::optional<bool> crowds = plainMatch != nullptr ? MatchCrowds(form, plainMatch) : std::nullopt;
  if (!crowds.has_value()) {
    if (plainMatch != nullptr) plain_ = OpenMatch(FcPatternDuplicate(plainMatch));
    crowds = Crowds(form, plain_);
  }
  // Type smaller than the layout's does not shrink in step with it: hinted to whole pixels, its
  // letters keep their width, and at 72 dpi even the condensed face fills "F10" to its bevels
  // and runs "Caps" into "Scroll". There, the condensed face a pixel smaller at a time, down to
  // four fifths of the size.
  // A size that a smaller one may follow is measured before it is opened, as the plain face is.
  if (*crowds) {
    const double least = scale_ < 1 ? kLeastShrink * pixelSize_ : pixelSize_;
    FcPattern* passed = nullptr;  // the last size found to crowd, kept in case none smaller opens
    double passedSize = 0;
    for (double size = pixelSize_; size >= least; size -= 1) {
      FcPattern* match = CondensedMatchOf(plainMatch, size);
      if (match == nullptr) break;
      if (size - 1 >= least && MatchCrowds(form, match).value_or(false)) {
        if (passed != nullptr) FcPatternDestroy(passed);
        passed = match;
        passedSize = size;
        continue;
      }
      XftFont* condensed = OpenMatch(match);
      if (condensed == nullptr) break;
      UseCondensed(condensed, size);
      if (passed != nullptr) FcPatternDestroy(passed);
      passed = nullptr;
      if (!Crowds(form, plain_)) break;
    }
    if (passed != nullptr) {
      if (XftFont* condensed = OpenMatch(passed)) UseCondensed(condensed, passedSize);
    }
  }
  if (plain_ == nullptr && plainMatch != nullptr) {
    plain_ = OpenMatch(plainMatch);
    plainMatch = nullptr;
  }
  if (plainMatch != nullptr) FcPatternDestroy(plainMatch);
  if (plain_ == nullptr) throw std::runtime_error(NoFontMessage());
}

// As more width crowds more, the face crowds if it does at its least widths and fits if it does
// at its most; only between the two are its glyphs hinted and measured exactly, and only as far
// as the keys likeliest to crowd.
std::optional<bool> X11Fonts::MatchCrowds(const TForm& form, FcPattern* match) const {
  MatchAdvances advances(match);
  bool bounded = true;
  const auto within = [&bounded](std::optional<int> width) {
    bounded = bounded && width.has_value();
    return width.value_or(0);
  };
  if (Crowds(form, [&](const std::string& text) { return within(advances.Least(text)); }) &&
      bounded) {
    return true;
  }
  if (bounded &&
      !Crowds(form, [&](const std::string& text) { return within(advances.Most(text)); }) &&
      bounded) {
    return false;
  }
  int measured = 0;
  const bool found = advances.Usable() && Crowds(form, [&](const std::string& text) {
                       return ++measured > kMostMeasuredOutsideXft ? 0 : advances.Width(text);
                     });
  if (!advances.Usable() || measured > kMostMeasuredOutsideXft) return std::nullopt;
  return found;
}

void X11Fonts::UseCondensed(XftFont* font, double pixelSize) {
  if (plain_ != nullptr) XftFontClose(display_, plain_);
  plain_ = font;
  condensed_ = true;
  shownSize_ = pixelSize;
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

// As XftFontOpen matches and opens: the request, Xft's match of it, the font of that match.
FcPattern* X11Fonts::Match(bool bold, bool condensed, double pixelSize) const {
  FcPattern* request = FcPatternBuild(
      nullptr, FC_FAMILY, FcTypeString, family_.c_str(), FC_PIXEL_SIZE, FcTypeDouble, pixelSize,
      FC_WEIGHT, FcTypeInteger, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR, FC_WIDTH, FcTypeInteger,
      condensed ? FC_WIDTH_CONDENSED : FC_WIDTH_NORMAL, nullptr);
  if (request == nullptr) return nullptr;
  FcResult result = FcResultNoMatch;
  FcPattern* match = XftFontMatch(display_, screen_, request, &result);
  FcPatternDestroy(request);
  return match;
}

XftFont* X11Fonts::OpenMatch(FcPattern* match) const {
  if (match == nullptr) return nullptr;
  XftFont* font = XftFontOpenPattern(display_, match);
  if (font == nullptr) FcPatternDestroy(match);
  return font;
}

XftFont* X11Fonts::Open(bool bold, bool condensed, double pixelSize) const {
  return OpenMatch(Match(bold, condensed, pixelSize));
}

namespace {

bool HasFamily(FcPattern* font, const FcChar8* family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(name, family) == 0) return true;
  }
  return false;
}

int IntegerOf(FcPattern* pattern, const char* object) {
  int value = -1;
  FcPatternGetInteger(pattern, object, 0, &value);
  return value;
}

}  // namespace

// What fontconfig picks for a condensed request is, once the plain request found a regular
// upright face of a family, the face of that family, upright and regular, whose width is nearest
// the condensed one, as family ranks above slant, weight and width: that face is taken from the
// font list and prepared for the request as fontconfig's own match prepares it, without scoring
// every font of the system a second time. Anything less clear (two faces as near, a variable
// font, a face of fixed sizes, which pixel size would choose before width, a plain face of another
// weight or slant) asks fontconfig.
FcPattern* X11Fonts::CondensedMatchOf(FcPattern* plainMatch, double pixelSize) const {
  FcChar8* family = nullptr;
  if (plainMatch == nullptr ||
      FcPatternGetString(plainMatch, FC_FAMILY, 0, &family) != FcResultMatch ||
      IntegerOf(plainMatch, FC_WEIGHT) != FC_WEIGHT_REGULAR ||
      IntegerOf(plainMatch, FC_SLANT) != FC_SLANT_ROMAN) {
    return Match(false, true, pixelSize);
  }
  FcPattern* face = nullptr;
  int nearest = 0;
  bool tied = false;
  for (FcSetName set : {FcSetSystem, FcSetApplication}) {
    const FcFontSet* fonts = FcConfigGetFonts(nullptr, set);
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
      FcPattern* font = fonts->fonts[i];
      if (!HasFamily(font, family)) continue;
      FcBool variable = FcFalse;
      FcBool scalable = FcFalse;
      if ((FcPatternGetBool(font, FC_VARIABLE, 0, &variable) == FcResultMatch && variable) ||
          FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) {
        return Match(false, true, pixelSize);
      }
      if (IntegerOf(font, FC_SLANT) != FC_SLANT_ROMAN ||
          IntegerOf(font, FC_WEIGHT) != FC_WEIGHT_REGULAR) {
        continue;
      }
      const int distance = std::abs(IntegerOf(font, FC_WIDTH) - FC_WIDTH_CONDENSED);
      if (face == nullptr || distance < nearest) {
        face = font;
        nearest = distance;
        tied = false;
      } else if (distance == nearest) {
        tied = true;
      }
    }
  }
  if (face == nullptr || tied) return Match(false, true, pixelSize);
  // The request as XftFontOpen makes it, then as its match prepares the chosen face.
  FcPattern* request =
      FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family_.c_str(), FC_PIXEL_SIZE, FcTypeDouble,
                     pixelSize, FC_WEIGHT, FcTypeInteger, FC_WEIGHT_REGULAR, FC_WIDTH,
                     FcTypeInteger, FC_WIDTH_CONDENSED, nullptr);
  if (request == nullptr) return Match(false, true, pixelSize);
  FcConfigSubstitute(nullptr, request, FcMatchPattern);
  XftDefaultSubstitute(display_, screen_, request);
  FcPattern* prepared = FcFontRenderPrepare(nullptr, request, face);
  FcPatternDestroy(request);
  return prepared != nullptr ? prepared : Match(false, true, pixelSize);
}

int X11Fonts::TextWidth(XftFont* font, const std::string& text) const {
  XGlyphInfo extents{};
  XftTextExtentsUtf8(display_, font, reinterpret_cast<const FcChar8*>(text.data()),
                     static_cast<int>(text.size()), &extents);
  return extents.xOff;
}

bool X11Fonts::Crowds(const TForm& form, XftFont* font) const {
  if (font == nullptr) return false;
  return Crowds(form, [this, font](const std::string& text) { return TextWidth(font, text); });
}

bool X11Fonts::Crowds(const TForm& form, const TextWidths& textWidth) const {
  return CrowdsAKey(form, scale_, kLeastCaptionInset, textWidth) ||
         RunsLabelsTogether(form, textWidth);
}

// A label is as wide as its text in this font, and never narrower than its place at the scale,
// as the Windows program sizes its labels away from 96 dpi. Small type does not shrink in step
// with the layout (at 72 dpi "Caps" grows into "Scroll"), so the font crowds the form where a
// label so measured reaches the next label on its line, or the window's edge.
bool X11Fonts::RunsLabelsTogether(const TForm& form, const TextWidths& textWidth) const {
  const auto scaled = [this](int length) { return static_cast<int>(std::lround(length * scale_)); };
  std::vector<const TLabel*> labels;
  for (const ControlRef& control : form.Controls()) {
    if (const auto* label = std::get_if<TLabel*>(&control)) labels.push_back(*label);
  }
  for (const TLabel* label : labels) {
    const int left = scaled(label->Left);
    const int placed = scaled(label->Left + label->Width) - left;
    const int right = left + std::max(placed, textWidth(ShownCaption(label->Caption())));
    if (right > scaled(form.ClientWidth)) return true;
    for (const TLabel* next : labels) {
      const bool sameLine =
          next->Top < label->Top + label->Height && label->Top < next->Top + next->Height;
      if (sameLine && next->Left > label->Left && right > scaled(next->Left)) return true;
    }
  }
  return false;
}
