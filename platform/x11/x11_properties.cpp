#include "platform/x11/x11_properties.h"

#include <X11/Xatom.h>

#include <cstring>

namespace {

// Up to 1 MiB of 32-bit units: more than any property the program reads.
constexpr long kMaxUnits = 1L << 18;

struct PropertyData {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned char* data = nullptr;
  ~PropertyData() {
    if (data != nullptr) XFree(data);
  }
};

bool Read(Display* display, Window window, Atom property, PropertyData& out) {
  unsigned long remaining = 0;
  const int status =
      XGetWindowProperty(display, window, property, 0, kMaxUnits, False, AnyPropertyType, &out.type,
                         &out.format, &out.count, &remaining, &out.data);
  return status == Success && out.type != None && out.data != nullptr;
}

}  // namespace

std::optional<std::string> ReadTextProperty(Display* display, Window window, Atom property) {
  PropertyData data;
  if (!Read(display, window, property, data) || data.format != 8) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(data.data), data.count);
}

void WriteTextProperty(Display* display, Window window, Atom property, Atom type,
                       const std::string& text) {
  XChangeProperty(display, window, property, type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
}

std::vector<long> ReadLongProperty(Display* display, Window window, Atom property) {
  PropertyData data;
  if (!Read(display, window, property, data) || data.format != 32) return {};
  const long* items = reinterpret_cast<const long*>(data.data);
  return std::vector<long>(items, items + data.count);
}

void WriteLongProperty(Display* display, Window window, Atom property, Atom type,
                       const std::vector<long>& items) {
  XChangeProperty(display, window, property, type, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(items.data()),
                  static_cast<int>(items.size()));
}
