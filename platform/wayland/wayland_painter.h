#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <wayland-client.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/linux_drawing.h"
#include "toolkit/picture.h"

class TForm;

// A rectangle in buffer pixels.
using SurfaceRect = DrawRect;

// One face of the window font at one pixel size, with its glyphs rendered once and kept.
class WaylandFont {
 public:
  struct Glyph {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int advance = 0;
    std::vector<std::uint8_t> coverage;
  };

  WaylandFont(FT_Library library, const std::string& family, double pixelSize, bool bold,
              bool condensed);
  WaylandFont(const WaylandFont&) = delete;
  WaylandFont& operator=(const WaylandFont&) = delete;
  ~WaylandFont();

  bool Opened() const { return face_ != nullptr; }
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  const Glyph& GlyphOf(char32_t character);
  int TextWidth(const std::string& text);

 private:
  FT_Face face_ = nullptr;
  FT_Int32 loadFlags_ = 0;
  int ascent_ = 0;
  int descent_ = 0;
  std::map<char32_t, Glyph> glyphs_;
};

// The window font, plain and bold: fontconfig's match for the form's font at its pixel height,
// or, where that match is too wide for a caption on its key, the condensed face of the same
// match, as the small keys were laid out for the narrow "MS Sans Serif". Rendered as fontconfig
// tells Xft to render it, so the text looks as the X11 build shows it.
class WaylandFonts {
 public:
  WaylandFonts(const TForm& form, double scale);
  WaylandFonts(const WaylandFonts&) = delete;
  WaylandFonts& operator=(const WaylandFonts&) = delete;
  ~WaylandFonts();

  // Reads fontconfig's settings and font lists, which the first font opened would otherwise.
  static void LoadSettings();

  WaylandFont& Plain() const { return *plain_; }
  // Opened when first drawn with: the keys start plain, and many sessions never show bold.
  WaylandFont& Bold() const;

 private:
  bool CrowdsAKey(const TForm& form, WaylandFont& font) const;

  FT_Library library_ = nullptr;
  std::string family_;
  double pixelSize_;
  double scale_;
  bool condensed_ = false;
  std::unique_ptr<WaylandFont> plain_;
  mutable std::unique_ptr<WaylandFont> bold_;
};

// The picture of the surface in our own memory, drawn into by the controls: filled
// rectangles, text, circles and the core's pictures, whose ground colour stays undrawn.
class WaylandCanvas {
 public:
  WaylandCanvas(int width, int height, double scale);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::uint32_t* Row(int y) const { return &pixels_[static_cast<std::size_t>(y * width_)]; }

  void Fill(const SurfaceRect& rect, Rgb color);
  // Alternate pixels of the two colours, as a toggle's face shows while it is down.
  void Checker(const SurfaceRect& rect, Rgb first, Rgb second);
  // One line of text centred in `box`, or from its top-left corner; cut off at its edges.
  void Text(WaylandFont& font, const std::string& text, const SurfaceRect& box, Rgb color,
            bool centred);
  // A circle as wide as `box`, centred in it: filled, then outlined in a line of `lineWidth`.
  void Circle(const SurfaceRect& box, Rgb outline, Rgb fill, int lineWidth);
  // The picture at the canvas's scale with its top-left corner at (x, y).
  void DrawPicture(const Picture& picture, int x, int y);
  // A line `thickness` wide from one point to another, for the close box's cross.
  void Line(double x0, double y0, double x1, double y1, double thickness, Rgb color);

 private:
  void Blend(int x, int y, Rgb color, unsigned alpha);

  int width_;
  int height_;
  double scale_;
  std::vector<std::uint32_t> pixels_;
};

// The surface's wl_shm buffers: two, so that one can be drawn while the compositor reads the
// other. Each remembers what changed on the canvas since it last showed it, so bringing it up
// to date copies only that.
class WaylandBuffers {
 public:
  WaylandBuffers(wl_shm* shm, int width, int height);
  WaylandBuffers(const WaylandBuffers&) = delete;
  WaylandBuffers& operator=(const WaylandBuffers&) = delete;
  ~WaylandBuffers();

  // The canvas changed there.
  void Damage(const SurfaceRect& rect);
  // A buffer the compositor is not reading, brought up to date from the canvas; null while
  // both are busy.
  wl_buffer* Next(const WaylandCanvas& canvas);

 private:
  struct Slot {
    wl_buffer* buffer = nullptr;
    bool busy = false;
    SurfaceRect stale;
  };
  static void Release(void* data, wl_buffer* buffer);

  int width_;
  int height_;
  std::size_t size_ = 0;
  void* memory_ = nullptr;
  std::array<Slot, 2> slots_{};
};
