#include "platform/win32/win32_program_icon.h"

#include "platform/win32/resources/resource_ids.h"

HICON LoadProgramIcon(HINSTANCE instance, IconSize size) {
  const bool large = size == IconSize::Large;
  return static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON,
                                       GetSystemMetrics(large ? SM_CXICON : SM_CXSMICON),
                                       GetSystemMetrics(large ? SM_CYICON : SM_CYSMICON),
                                       LR_DEFAULTCOLOR));
}
