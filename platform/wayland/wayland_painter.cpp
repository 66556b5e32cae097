// Drawing on Wayland: the window font through fontconfig and FreeType, a canvas of our own in
// the surface's pixels, and the wl_shm buffers the compositor shows.
#include "platform/wayland/wayland_painter.h"

#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "toolkit/form.h"

namespace {

// The top byte of a canvas pixel. The buffers are XRGB8888, which ignores it, but each drawing
// call sets it so that equal colours are equal pixel values.
constexpr std::uint32_t kOpaque = 0xFF000000;

// The next character of UTF-8 text; a broken sequence reads as one replacement character.
char32_t NextCharacter(const std::string& text, std::size_t& at) {
  // The caller must pass an index inside the text. At least one byte is consumed per call, which
  // is what ends the loops over a text.
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  // How many bytes follow the lead byte: 0xC3 announces one, 0xE2 two. A byte from 0x80 to 0xBF
  // can only continue a sequence, so as a lead it gives -1.
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (more < 0) return 0xFFFD;
  // The mask keeps the lead byte's payload bits, five, four or three of them for one, two or three
  // following bytes. For C3 A9 the lead gives 3, and (3 << 6) | 0x29 is 0xE9.
  char32_t value = lead & (0x3F >> more);
  for (; more > 0; --more) {
    // The byte that breaks a sequence is not consumed, so it starts the next character: E2 41
    // reads as the replacement character and then A.
    if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return 0xFFFD;
    value = (value << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return value;
}

bool BoolOf(FcPattern* pattern, const char* object, bool otherwise) {
  FcBool value = otherwise ? FcTrue : FcFalse;
  // Fontconfig writes the value only when the pattern has the property, so the preset default
  // survives where it does not.
  FcPatternGetBool(pattern, object, 0, &value);
  return value != FcFalse;
}

// The load flags Xft derives from the same fontconfig answer.
FT_Int32 LoadFlagsOf(FcPattern* match) {
  // Embedded bitmaps are refused so that glyphs come from the outlines at the exact size asked
  // for.
  FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP;
  const bool antialias = BoolOf(match, FC_ANTIALIAS, true);
  if (!BoolOf(match, FC_HINTING, true)) flags |= FT_LOAD_NO_HINTING;
  if (BoolOf(match, FC_AUTOHINT, false)) flags |= FT_LOAD_FORCE_AUTOHINT;
  int style = FC_HINT_FULL;
  FcPatternGetInteger(match, FC_HINT_STYLE, 0, &style);
  // Without antialiasing the hint style is not consulted. Medium and full hinting add no flag,
  // since FreeType's normal target is the default.
  if (!antialias) {
    flags |= FT_LOAD_TARGET_MONO;
  } else if (style == FC_HINT_NONE) {
    flags |= FT_LOAD_NO_HINTING;
  } else if (style == FC_HINT_SLIGHT) {
    flags |= FT_LOAD_TARGET_LIGHT;
  }
  return flags;
}

}  // namespace

// Failure does not throw: face_ stays null, and the owner must ask Opened() before using the font.
// The library must outlive the font, whose destructor gives the face back to it.
WaylandFont::WaylandFont(FT_Library library, const std::string& family, double pixelSize, bool bold,
                         bool condensed) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_WIDTH, condensed ? FC_WIDTH_CONDENSED : FC_WIDTH_NORMAL);
  // Both substitutions must come before the match: the first applies the user's configuration, the
  // second fills in what is still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return;
  FcChar8* file = nullptr;
  int index = 0;
  // The match may carry a size adjusted by the configuration; where it carries none, the size
  // asked for stays.
  double size = pixelSize;
  FcPatternGetString(match, FC_FILE, 0, &file);
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  FcPatternGetDouble(match, FC_PIXEL_SIZE, 0, &size);
  loadFlags_ = LoadFlagsOf(match);
  // The file name belongs to the match, so the match is destroyed only after the face is opened.
  if (file != nullptr &&
      FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face_) != 0) {
    face_ = nullptr;
  }
  FcPatternDestroy(match);
  if (face_ == nullptr) return;
  // FreeType takes sizes in 64ths of a point, and a resolution of 0 means 72 dpi, where a point is
  // a pixel: 13.5 pixels become 864.
  const auto size26 = static_cast<FT_F26Dot6>(std::lround(size * 64));
  FT_Set_Char_Size(face_, size26, size26, 0, 0);
  ascent_ = static_cast<int>(face_->size->metrics.ascender >> 6);
  // FreeType's descender is negative below the baseline, so it is negated to a positive pixel
  // count: -192 gives 3.
  descent_ = static_cast<int>(-(face_->size->metrics.descender >> 6));
}

WaylandFont::~WaylandFont() {
  if (face_ != nullptr) FT_Done_Face(face_);
}

// Renders a character on first use and answers from the cache afterwards. One that fails to load
// is cached too, as a blank glyph, so it is not tried again. The font must be open.
const WaylandFont::Glyph& WaylandFont::GlyphOf(char32_t character) {
  if (auto found = glyphs_.find(character); found != glyphs_.end()) return found->second;
  Glyph glyph;
  const FT_UInt index = FT_Get_Char_Index(face_, character);
  if (FT_Load_Glyph(face_, index, loadFlags_) == 0 &&
      FT_Render_Glyph(face_->glyph, (loadFlags_ & FT_LOAD_TARGET_MONO) == FT_LOAD_TARGET_MONO
                                        ? FT_RENDER_MODE_MONO
                                        : FT_RENDER_MODE_NORMAL) == 0) {
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    // Adding 32 rounds the 26.6 advance to the nearest pixel: 500, or 7.81 pixels, becomes 8.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width * glyph.rows));
    for (int row = 0; row < glyph.rows; ++row) {
      // Rows in the FreeType bitmap are pitch bytes apart, which can be more than the width; the
      // cached copy is packed without gaps. Monochrome rows hold one bit per pixel, highest bit
      // first, so column 10 is bit 0x20 of byte 1. Bits widen to 0 or 255 so that drawing treats
      // both kinds alike.
      const unsigned char* source = bitmap.buffer + row * bitmap.pitch;
      for (int column = 0; column < glyph.width; ++column) {
        const std::uint8_t value =
            bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                ? ((source[column / 8] & (0x80 >> (column % 8))) != 0 ? 255 : 0)
                : source[column];
        glyph.coverage[static_cast<std::size_t>(row * glyph.width + column)] = value;
      }
    }
  }
  return glyphs_.emplace(character, std::move(glyph)).first->second;
}

// Adds up the same rounded advances that WaylandCanvas::Text steps by, so centred text lands where
// it was measured.
int WaylandFont::TextWidth(const std::string& text) {
  int width = 0;
  for (std::size_t at = 0; at < text.size();) width += GlyphOf(NextCharacter(text, at)).advance;
  return width;
}

// Opens the regular face and measures the form's captions with it; if they crowd a key, the
// condensed face takes its place, provided it opens. FontHeight may have either sign: -12 at scale
// 1.5 asks for 18 pixels.
WaylandFonts::WaylandFonts(const TForm& form, double scale)
    : family_(form.FontName), pixelSize_(std::abs(form.FontHeight) * scale), scale_(scale) {
  if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType could not start");
  plain_ = std::make_unique<WaylandFont>(library_, family_, pixelSize_, false, false);
  if (plain_->Opened() && CrowdsAKey(form, *plain_)) {
    auto condensed = std::make_unique<WaylandFont>(library_, family_, pixelSize_, false, true);
    if (condensed->Opened()) {
      plain_ = std::move(condensed);
      condensed_ = true;
    }
  }
  if (!plain_->Opened()) {
    throw std::runtime_error("no font matches \"" + family_ + "\" or stands in for it");
  }
}

void WaylandFonts::LoadSettings() {
  // Where this fails, the first font opened tries again and reports what it could not find.
  FcInit();
}

WaylandFonts::~WaylandFonts() {
  // The fonts must go first: FT_Done_FreeType destroys any face still open, and a font destroyed
  // later would release it a second time.
  plain_.reset();
  bold_.reset();
  FT_Done_FreeType(library_);
}

// Opened on first use, in the width chosen for the regular face. On failure the pointer is cleared
// before throwing, so a later call tries again instead of returning a font without a face.
WaylandFont& WaylandFonts::Bold() const {
  if (bold_ == nullptr) {
    bold_ = std::make_unique<WaylandFont>(library_, family_, pixelSize_, true, condensed_);
    if (!bold_->Opened()) {
      bold_.reset();
      throw std::runtime_error("no font matches \"" + family_ + "\" or stands in for it");
    }
  }
  return *bold_;
}

// A caption's room shrinks with the scale below one, where the X11 build keeps three pixels.
bool WaylandFonts::CrowdsAKey(const TForm& form, WaylandFont& font) const {
  return ::CrowdsAKey(form, scale_, 0,
                      [&font](const std::string& text) { return font.TextWidth(text); });
}

WaylandCanvas::WaylandCanvas(int width, int height, double scale)
    : width_(width),
      height_(height),
      scale_(scale),
      pixels_(static_cast<std::size_t>(width * height), kOpaque) {}

void WaylandCanvas::Fill(const SurfaceRect& rect, Rgb color) {
  // Clipping comes first because the row pointers below are not checked against the canvas.
  const SurfaceRect r = rect.Clipped(width_, height_);
  for (int y = r.y; y < r.y + r.height; ++y) {
    std::uint32_t* row = &pixels_[static_cast<std::size_t>(y * width_)];
    std::fill(row + r.x, row + r.x + r.width, kOpaque | color);
  }
}

// The pattern starts at the rectangle's corner, as an X tile set to its origin does.
void WaylandCanvas::Checker(const SurfaceRect& rect, Rgb first, Rgb second) {
  const SurfaceRect r = rect.Clipped(width_, height_);
  for (int y = r.y; y < r.y + r.height; ++y) {
    std::uint32_t* row = &pixels_[static_cast<std::size_t>(y * width_)];
    for (int x = r.x; x < r.x + r.width; ++x) {
      // Parity is counted from the unclipped corner, so clipping does not shift the pattern: with
      // rect.x at -1 and rect.y at 0, the canvas's first pixel gets the second colour.
      row[x] = kOpaque | (((x - rect.x) + (y - rect.y)) % 2 == 0 ? first : second);
    }
  }
}

// Mixes a colour into one pixel, with alpha from 0 to 255. The position is not checked; callers
// clip before they call.
void WaylandCanvas::Blend(int x, int y, Rgb color, unsigned alpha) {
  if (alpha == 0) return;
  std::uint32_t& pixel = pixels_[static_cast<std::size_t>(y * width_ + x)];
  if (alpha >= 255) {
    pixel = kOpaque | color;
    return;
  }
  std::uint32_t mixed = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned source = (color >> shift) & 0xFF;
    const unsigned target = (pixel >> shift) & 0xFF;
    // Adding 127 rounds to the nearest step: 200 over 100 at alpha 64 gives (12800 + 19100 + 127)
    // / 255 = 125.
    mixed |= ((source * alpha + target * (255 - alpha) + 127) / 255) << shift;
  }
  pixel = kOpaque | mixed;
}

void WaylandCanvas::Text(WaylandFont& font, const std::string& text, const SurfaceRect& box,
                         Rgb color, bool centred) {
  if (text.empty() || box.Empty()) return;
  int x = box.x;
  // From here y is the baseline, not the top of the text. Centred in a box 40 high with ascent 15
  // and descent 5, it lies (40 - 20) / 2 + 15 = 25 below the box's top.
  int y = box.y + font.ascent();
  if (centred) {
    x = box.x + (box.width - font.TextWidth(text)) / 2;
    y = box.y + (box.height - (font.ascent() + font.descent())) / 2 + font.ascent();
  }
  // Text too wide for its box is cut at the box's edges, on both sides when centred. Intersecting
  // with the canvas also keeps Blend in range.
  const SurfaceRect clip = box.Clipped(width_, height_);
  for (std::size_t at = 0; at < text.size();) {
    const WaylandFont::Glyph& glyph = font.GlyphOf(NextCharacter(text, at));
    for (int row = 0; row < glyph.rows; ++row) {
      const int py = y - glyph.top + row;
      if (py < clip.y || py >= clip.y + clip.height) continue;
      for (int column = 0; column < glyph.width; ++column) {
        const int px = x + glyph.left + column;
        if (px < clip.x || px >= clip.x + clip.width) continue;
        Blend(px, py, color, glyph.coverage[static_cast<std::size_t>(row * glyph.width + column)]);
      }
    }
    x += glyph.advance;
  }
}

// Pixels whose centres lie inside, as the X server fills and strokes an arc.
void WaylandCanvas::Circle(const SurfaceRect& box, Rgb outline, Rgb fill, int lineWidth) {
  // The box's width alone sets the diameter; its height only centres the circle vertically.
  const double diameter = box.width;
  const double centreX = box.x + diameter / 2;
  const double centreY = box.y + (box.height - box.width) / 2 + diameter / 2;
  const double radius = diameter / 2;
  // The stroke is centred half a line width inside the edge, so the outline stays within the
  // diameter: at diameter 20 and line width 2 it covers distances 8 to 10.
  const double strokeRadius = (diameter - lineWidth) / 2;
  const SurfaceRect bounds =
      SurfaceRect{box.x, static_cast<int>(centreY - radius), box.width, box.width}.Clipped(width_,
                                                                                           height_);
  for (int y = bounds.y; y < bounds.y + bounds.height; ++y) {
    for (int x = bounds.x; x < bounds.x + bounds.width; ++x) {
      const double distance = std::hypot(x + 0.5 - centreX, y + 0.5 - centreY);
      if (distance >= radius) continue;
      const bool stroke = std::abs(distance - strokeRadius) <= lineWidth / 2.0;
      pixels_[static_cast<std::size_t>(y * width_ + x)] = kOpaque | (stroke ? outline : fill);
    }
  }
}

// At a whole scale each picture pixel becomes a block; at a fractional one the picture is
// sampled between its pixels, the ground colour counting as clear.
void WaylandCanvas::DrawPicture(const Picture& picture, int x, int y) {
  const int width = static_cast<int>(std::lround(picture.width * scale_));
  const int height = static_cast<int>(std::lround(picture.height * scale_));
  const std::uint32_t ground = picture.TransparentColor() & 0xFFFFFF;
  const bool whole = std::floor(scale_) == scale_;
  for (int row = 0; row < height; ++row) {
    const int py = y + row;
    if (py < 0 || py >= height_) continue;
    for (int column = 0; column < width; ++column) {
      const int px = x + column;
      if (px < 0 || px >= width_) continue;
      if (whole) {
        // Dividing by the scale maps a block back to its picture pixel: at scale 2, columns 0 and
        // 1 both read pixel 0. The minimum keeps the last index inside the picture.
        const std::uint32_t pixel =
            picture.At(std::min(picture.width - 1, static_cast<int>(column / scale_)),
                       std::min(picture.height - 1, static_cast<int>(row / scale_))) &
            0xFFFFFF;
        if (pixel != ground) pixels_[static_cast<std::size_t>(py * width_ + px)] = kOpaque | pixel;
        continue;
      }
      // Maps the centre of the target pixel to picture coordinates whose whole numbers are pixel
      // centres. At scale 1.5, column 0 gives -0.17, so floor must yield neighbour -1 with fx
      // 0.83; a plain cast would yield 0.
      const double sx = (column + 0.5) / scale_ - 0.5;
      const double sy = (row + 0.5) / scale_ - 0.5;
      const int x0 = static_cast<int>(std::floor(sx));
      const int y0 = static_cast<int>(std::floor(sy));
      const double fx = sx - x0;
      const double fy = sy - y0;
      double sum[3] = {0, 0, 0};
      double coverage = 0;
      for (int dy = 0; dy <= 1; ++dy) {
        for (int dx = 0; dx <= 1; ++dx) {
          const int sxi = x0 + dx;
          const int syi = y0 + dy;
          // Neighbours outside the picture or in the ground colour add neither colour nor
          // coverage, so edges fade out instead of taking on the ground colour.
          if (sxi < 0 || syi < 0 || sxi >= picture.width || syi >= picture.height) continue;
          const std::uint32_t pixel = picture.At(sxi, syi) & 0xFFFFFF;
          if (pixel == ground) continue;
          const double weight = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
          coverage += weight;
          for (int channel = 0; channel < 3; ++channel)
            sum[channel] += weight * ((pixel >> (16 - 8 * channel)) & 0xFF);
        }
      }
      // Nothing but clear neighbours: skipping here also avoids dividing by zero below.
      if (coverage <= 0) continue;
      // Dividing by the coverage restores the full colour, and the coverage becomes the alpha. A
      // red of 255 at coverage 0.5 sums to 127.5, comes back as 255 and is blended at alpha 128.
      const auto channel = [&](int index) {
        return static_cast<Rgb>(std::clamp(std::lround(sum[index] / coverage), 0L, 255L));
      };
      Blend(px, py, (channel(0) << 16) | (channel(1) << 8) | channel(2),
            static_cast<unsigned>(std::lround(std::min(1.0, coverage) * 255)));
    }
  }
}

void WaylandCanvas::Line(double x0, double y0, double x1, double y1, double thickness, Rgb color) {
  const double length = std::hypot(x1 - x0, y1 - y0);
  // A line without length has no direction, and the divisions below need one.
  if (length <= 0) return;
  const int left = std::max(0, static_cast<int>(std::floor(std::min(x0, x1) - thickness)));
  const int right = std::min(width_, static_cast<int>(std::ceil(std::max(x0, x1) + thickness)));
  const int top = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) - thickness)));
  const int bottom = std::min(height_, static_cast<int>(std::ceil(std::max(y0, y1) + thickness)));
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const double px = x + 0.5 - x0;
      const double py = y + 0.5 - y0;
      // The pixel centre's position along the line. Those before the start or past the end are
      // skipped, so the ends are cut square.
      const double along = (px * (x1 - x0) + py * (y1 - y0)) / length;
      if (along < 0 || along > length) continue;
      const double across = std::abs(px * (y1 - y0) - py * (x1 - x0)) / length;
      // Coverage falls from full to none over one pixel at each edge: at thickness 2 it is 1 up to
      // a distance of 0.5, a half at 1 and 0 from 1.5.
      const double alpha = std::clamp(thickness / 2 + 0.5 - across, 0.0, 1.0);
      Blend(x, y, color, static_cast<unsigned>(std::lround(alpha * 255)));
    }
  }
}

// Lays all slots out one after another in a single shared memory block: at 800 by 300 each takes
// 960000 bytes, and the second starts at that offset.
WaylandBuffers::WaylandBuffers(wl_shm* shm, int width, int height)
    : width_(width), height_(height) {
  const std::size_t one = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  size_ = one * slots_.size();
  const int fd = memfd_create("onscreen-keyboard-buffers", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size_)) != 0) {
    if (fd >= 0) close(fd);
    throw std::runtime_error("no shared memory for the keyboard's picture");
  }
  memory_ = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory_ == MAP_FAILED) {
    close(fd);
    throw std::runtime_error("no shared memory for the keyboard's picture");
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size_));
  // The descriptor is no longer needed: the mapping keeps the memory here, and the pool request
  // carries its own duplicate to the compositor.
  close(fd);
  // Static because libwayland keeps the pointer to the listener, not a copy.
  static constexpr wl_buffer_listener listener{Release};
  for (std::size_t index = 0; index < slots_.size(); ++index) {
    slots_[index].buffer =
        wl_shm_pool_create_buffer(pool, static_cast<std::int32_t>(one * index), width, height,
                                  width * 4, WL_SHM_FORMAT_XRGB8888);
    // A new buffer holds nothing of the canvas yet, so its first use must copy all of it.
    slots_[index].stale = {0, 0, width, height};
    // The slot's address is handed over as the event data, so the slots must not move while the
    // buffers live.
    wl_buffer_add_listener(slots_[index].buffer, &listener, &slots_[index]);
  }
  // The buffers keep the pool's memory alive on the compositor's side, so the pool object can go
  // at once.
  wl_shm_pool_destroy(pool);
}

WaylandBuffers::~WaylandBuffers() {
  for (Slot& slot : slots_) wl_buffer_destroy(slot.buffer);
  munmap(memory_, size_);
}

// Runs when the compositor has finished reading a buffer; until then its pixels must not be
// written.
void WaylandBuffers::Release(void* data, wl_buffer*) {
  static_cast<Slot*>(data)->busy = false;
}

// The change is noted for every slot, as each last copied the canvas at a different time and
// catches up only when its own turn comes.
void WaylandBuffers::Damage(const SurfaceRect& rect) {
  for (Slot& slot : slots_) slot.stale = slot.stale.United(rect);
}

// Brings the first free slot up to date with the canvas, which must have the buffers' size, and
// marks it busy until its release event. With all slots busy it returns null and leaves their
// stale areas in place, so a later call still copies those changes.
wl_buffer* WaylandBuffers::Next(const WaylandCanvas& canvas) {
  for (std::size_t index = 0; index < slots_.size(); ++index) {
    Slot& slot = slots_[index];
    if (slot.busy) continue;
    // The offset counts pixels, not bytes, because the pointer is already cast to 32-bit values.
    auto* pixels = static_cast<std::uint32_t*>(memory_) +
                   index * static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    const SurfaceRect r = slot.stale.Clipped(width_, height_);
    for (int y = r.y; y < r.y + r.height; ++y) {
      std::memcpy(pixels + static_cast<std::size_t>(y * width_ + r.x), canvas.Row(y) + r.x,
                  static_cast<std::size_t>(r.width) * 4);
    }
    slot.stale = {};
    slot.busy = true;
    return slot.buffer;
  }
  return nullptr;
}
