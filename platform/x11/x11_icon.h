#pragma once

#include <vector>

// The program icon as _NET_WM_ICON holds it: for each full-colour image its width, its height
// and its 0xAARRGGBB pixels, one long each.
std::vector<long> NetWmIconData();
