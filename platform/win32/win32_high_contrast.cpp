#include "platform/win32/win32_high_contrast.h"

#include "platform/win32/win32_system_colors.h"

bool HighContrastOn() {
  HIGHCONTRASTA settings = {};
  settings.cbSize = sizeof settings;
  if (!SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof settings, &settings, 0)) return false;
  return (settings.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

COLORREF GroundTextColor(const Win32FormAppearance& appearance) {
  if (HighContrastOn() && appearance.groundColor == clHighlight) {
    return GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  return ColorRefOf(appearance.textColor);
}
