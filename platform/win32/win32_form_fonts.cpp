#include "platform/win32/win32_form_fonts.h"

#include "platform/win32/win32_dpi_scaling.h"

namespace {

HFONT MakeFont(const std::string& faceName, int height, int weight) {
  // A negative height is the character height, without the internal leading, as the form
  // description gives it.
  return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, faceName.c_str());
}

}  // namespace

void Win32FormFonts::Create(const std::string& faceName, int height, UINT dpi) {
  Release();
  const int scaledHeight = ScaleToDpi(height, dpi);
  plain_ = MakeFont(faceName, scaledHeight, FW_NORMAL);
  bold_ = MakeFont(faceName, scaledHeight, FW_BOLD);
}

void Win32FormFonts::Release() {
  if (plain_ != nullptr) DeleteObject(plain_);
  if (bold_ != nullptr) DeleteObject(bold_);
  plain_ = bold_ = nullptr;
}
