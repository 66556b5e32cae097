#include "platform/x11/x11_work_area.h"

#include <algorithm>
#include <vector>

#include "platform/x11/x11_properties.h"

X11Area ReadWorkArea(Display* display, int screen) {
  const Window root = RootWindow(display, screen);
  const X11Area whole{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
  const std::vector<long> areas =
      ReadLongProperty(display, root, XInternAtom(display, "_NET_WORKAREA", False));
  const std::vector<long> current =
      ReadLongProperty(display, root, XInternAtom(display, "_NET_CURRENT_DESKTOP", False));
  const std::size_t desktop = current.empty() ? 0 : static_cast<std::size_t>(current[0]);
  if (areas.size() < 4 * (desktop + 1)) return whole;
  const X11Area area{static_cast<int>(areas[4 * desktop]), static_cast<int>(areas[4 * desktop + 1]),
                     static_cast<int>(areas[4 * desktop + 2]),
                     static_cast<int>(areas[4 * desktop + 3])};
  return area.width > 0 && area.height > 0 ? area : whole;
}

namespace {

int FitAxis(int start, int length, int areaStart, int areaLength) {
  const int end = areaStart + areaLength;
  if (start + length > end) start = end - length;
  return std::max(start, areaStart);
}

}  // namespace

X11Area FitInto(const X11Area& place, const X11Area& area) {
  return {FitAxis(place.x, place.width, area.x, area.width),
          FitAxis(place.y, place.height, area.y, area.height), place.width, place.height};
}
