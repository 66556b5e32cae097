#include "platform/win32/win32_system_colors.h"

COLORREF ColorRefOf(TColor color) {
  if (IsSystemColor(color)) return GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<COLORREF>(color & 0xFFFFFF);
}
