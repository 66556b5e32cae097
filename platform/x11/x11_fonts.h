#pragma once

#include <string>

#include "platform/x11/x11_render_headers.h"

class TForm;
class X11Connection;

// The window font, plain and bold: fontconfig's match for the form's font at its pixel height,
// or, where that match is too wide for a caption on its key, the condensed face of the same
// match, as the small keys were laid out for the narrow "MS Sans Serif".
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
  XftFont* Open(bool bold, bool condensed) const;
  std::string NoFontMessage() const;
  bool CrowdsAKey(const TForm& form, XftFont* font) const;

  Display* display_;
  int screen_;
  std::string family_;
  std::string displayName_;
  double pixelSize_;
  double scale_;
  bool condensed_ = false;
  XftFont* plain_ = nullptr;
  mutable XftFont* bold_ = nullptr;
};
