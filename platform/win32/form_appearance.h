#pragma once

#include "platform/win32/form_fonts.h"
#include "platform/win32/win32_api.h"
#include "ui/colors.h"

// What every control of a form paints with: the form's dpi, its fonts, its ground and its text
// colour. The form window owns it and keeps it current when the dpi changes.
struct FormAppearance {
  UINT dpi = 96;
  FormFonts fonts;
  TColor groundColor = clBtnFace;
  TColor textColor = clWindowText;
  HBRUSH groundBrush = nullptr;
};
