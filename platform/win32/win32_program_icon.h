#pragma once

#include "platform/win32/win32_api.h"

enum class IconSize { Large, Small };

// The program icon from the resources, at the size the system asks for (Windows picks the
// best of its images).
HICON LoadProgramIcon(HINSTANCE instance, IconSize size);
