// Painting on X11: the window font through Xft and fontconfig, and the painter that draws
// rectangles, text, circles and the core's pictures into the keyboard window's buffer, in the
// colours both Linux builds share. Also the icon as the window manager takes it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/linux/linux_drawing.h"
#include "toolkit/picture.h"

// Xrender names its picture handle `Picture`, as the core names its bitmaps. Here the X one is
// called XRenderPicture, so both can be used in one file; include Xft and Xrender only through
// this header.
#define Picture XRenderPicture
#include <X11/Xft/Xft.h>
#include <X11/extensions/Xrender.h>
#undef Picture

class TForm;
class X11Connection;

// The program icon as _NET_WM_ICON holds it: for each full-colour image its width, its height
// and its 0xAARRGGBB pixels, one long each.
std::vector<long> NetWmIconData();

// A rectangle in desktop pixels.
using PixelRect = DrawRect;

// Drawing on a drawable of the screen's depth: filled rectangles, text, circles and the core's
// pictures, whose ground colour stays undrawn. Colours and pictures are made on the server once
// and kept, whatever is drawn on.
//
// What is drawn is held until Flush() and then sent in as few requests as give the same pixels:
// the drawings of one part (from one BeginPart() to the next) keep their order, while the parts,
// which most often do not overlap, are drawn side by side, so that all the rectangles of one
// colour and all the text of one font and colour at the same stage of their parts go in one
// request each. Parts that do overlap are drawn one after the other, as they came.
class X11Painter {
 public:
  // It draws on nothing until Retarget() names what to draw on.
  explicit X11Painter(const X11Connection& connection);
  X11Painter(const X11Painter&) = delete;
  X11Painter& operator=(const X11Painter&) = delete;
  ~X11Painter();

  void Fill(const PixelRect& rect, Rgb color);
  // Alternate pixels of the two colours, as a toggle's face shows while it is down.
  void Checker(const PixelRect& rect, Rgb first, Rgb second);
  // One line of text centred in `box`, or from its top-left corner; cut off at its edges.
  void Text(XftFont* font, const std::string& text, const PixelRect& box, Rgb color, bool centred);
  // A circle as wide as `box`, centred in it: filled, then outlined in a line of `lineWidth`.
  void Circle(const PixelRect& box, Rgb outline, Rgb fill, int lineWidth);
  // The picture at the desktop's scale with its top-left corner at (x, y).
  void DrawPicture(const Picture& picture, int x, int y);

  // What is drawn from now on goes to `target`, of the screen's depth, or nowhere for None;
  // nothing of the drawable before is held on the server.
  void Retarget(Drawable target);

  // Starts a part: what follows may be drawn beside the parts before it where they do not overlap.
  void BeginPart();
  // Sends what is held.
  void Flush();

 private:
  enum class Kind { kFill, kChecker, kText, kClippedText, kCircle, kPicture };
  struct Drawing {
    Kind kind;
    int stage;  // its place in its part's order; drawings of one kind and look share one
    Rgb color;
    Rgb second;      // the checker's second colour, the circle's fill
    PixelRect rect;  // where it draws: what is filled, the text's box, the circle's, the picture's
    XftFont* font;
    int x;  // the text's origin
    int y;
    int lineWidth;
    std::size_t glyphs;  // the text's first glyph in glyphs_, and their number
    std::size_t glyphCount;
    const Picture* picture;
  };
  void Hold(Drawing drawing);
  void EndPart();
  void Send(std::size_t count);
  void SendFills(const std::size_t* order, std::size_t count);
  void SendTexts(const std::size_t* order, std::size_t count);
  void SendOne(const Drawing& drawing);
  unsigned long Pixel(Rgb color);
  XftColor* TextColor(Rgb color);
  XRenderPicture Source(const Picture& picture);

  Display* display_;
  Drawable target_ = None;
  double scale_;
  GC gc_;
  XftDraw* draw_;
  XRenderPicture targetPicture_ = None;
  std::unordered_map<Rgb, unsigned long> pixels_;
  std::unordered_map<Rgb, XftColor> textColors_;
  std::map<const Picture*, std::pair<Pixmap, XRenderPicture>> pictures_;
  std::map<std::pair<Rgb, Rgb>, Pixmap> checkers_;
  std::vector<Drawing> held_;
  std::vector<XftGlyphSpec> glyphs_;
  // Where the part being drawn starts in held_, what it covers so far, and what the parts held
  // before it cover.
  std::size_t partStart_ = 0;
  PixelRect partCover_{};
  std::vector<PixelRect> heldCovers_;
};

// The window font, plain and bold: fontconfig's match for the form's font at its pixel height,
// or, where that match is too wide for a caption on its key or runs two labels together, the
// condensed face of the same match, as the small keys were laid out for the narrow "MS Sans
// Serif", and where even that crowds them at a small scale, the condensed face a little smaller.
class X11Fonts {
 public:
  X11Fonts(const X11Connection& connection, const TForm& form);
  X11Fonts(const X11Fonts&) = delete;
  X11Fonts& operator=(const X11Fonts&) = delete;
  ~X11Fonts();

  XftFont* Plain() const { return plain_; }
  // Opened when first drawn with: the keys start plain, and many sessions never show bold.
  XftFont* Bold() const;
  int TextWidth(XftFont* font, const std::string& text) const;

 private:
  using TextWidths = std::function<int(const std::string&)>;
  FcPattern* Match(bool bold, bool condensed, double pixelSize) const;
  // Takes the match, which the font keeps.
  XftFont* OpenMatch(FcPattern* match) const;
  XftFont* Open(bool bold, bool condensed, double pixelSize) const;
  FcPattern* CondensedMatchOf(FcPattern* plainMatch, double pixelSize) const;
  // The keys are drawn in `font`, at `pixelSize`, from now on.
  void UseCondensed(XftFont* font, double pixelSize);
  std::string NoFontMessage() const;
  bool Crowds(const TForm& form, XftFont* font) const;
  bool Crowds(const TForm& form, const TextWidths& textWidth) const;
  // Whether the face of `match` crowds the form, or nothing where only Xft's font can tell.
  std::optional<bool> MatchCrowds(const TForm& form, FcPattern* match) const;
  bool RunsLabelsTogether(const TForm& form, const TextWidths& textWidth) const;

  Display* display_;
  int screen_;
  std::string family_;
  std::string displayName_;
  double pixelSize_;  // the form's font at the scale
  double shownSize_;  // and the size the keys are drawn in
  double scale_;
  bool condensed_ = false;
  XftFont* plain_ = nullptr;
  mutable XftFont* bold_ = nullptr;
};
