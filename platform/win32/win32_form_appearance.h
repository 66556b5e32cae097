#pragma once

#include "platform/win32/win32_api.h"
#include "platform/win32/win32_button_theme.h"
#include "platform/win32/win32_form_fonts.h"
#include "toolkit/colors.h"

// What every control of a form paints with: the form's dpi, its fonts, its ground and its text
// colour, and the visual style's buttons. The form window owns it and keeps it current when
// the dpi, the theme or the system's colours change.
struct Win32FormAppearance {
  UINT dpi = 96;
  Win32FormFonts fonts;
  TColor groundColor = clBtnFace;
  TColor textColor = clWindowText;
  HBRUSH groundBrush = nullptr;
  Win32ButtonTheme buttonTheme;
};
