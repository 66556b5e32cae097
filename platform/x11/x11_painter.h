#pragma once

#include <map>
#include <string>
#include <unordered_map>

#include "platform/x11/x11_render_headers.h"
#include "platform/x11/x11_system_colors.h"
#include "toolkit/picture.h"

class X11Connection;

// A rectangle in desktop pixels.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool Contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
};

// Drawing on one drawable: filled rectangles, text, circles and the core's pictures, whose
// ground colour stays undrawn. Colours and pictures are made on the server once and kept.
class X11Painter {
 public:
  X11Painter(const X11Connection& connection, Drawable target);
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

 private:
  unsigned long Pixel(Rgb color);
  XftColor* TextColor(Rgb color);
  XRenderPicture Source(const Picture& picture);

  Display* display_;
  Drawable target_;
  double scale_;
  GC gc_;
  XftDraw* draw_;
  XRenderPicture targetPicture_;
  std::unordered_map<Rgb, unsigned long> pixels_;
  std::unordered_map<Rgb, XftColor> textColors_;
  std::map<const Picture*, std::pair<Pixmap, XRenderPicture>> pictures_;
  std::map<std::pair<Rgb, Rgb>, Pixmap> checkers_;
};
