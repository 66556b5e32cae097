#include "platform/win32/win32_work_area.h"

#include <algorithm>

namespace {

// The start of a span of `length` from `start`, moved the least distance that puts it within
// [low, high); the low edge wins when it cannot fit.
LONG Inside(LONG start, LONG length, LONG low, LONG high) {
  return std::max(low, std::min(start, high - length));
}

}  // namespace

POINT TopLeftInside(const RECT& outer, const RECT& area) {
  return POINT{Inside(outer.left, outer.right - outer.left, area.left, area.right),
               Inside(outer.top, outer.bottom - outer.top, area.top, area.bottom)};
}

RECT WorkAreaFor(const RECT& outer) {
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoA(MonitorFromRect(&outer, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return monitor.rcWork;
  }
  RECT area = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}
