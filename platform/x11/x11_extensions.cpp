#include "platform/x11/x11_extensions.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>
#include <string>

#include "platform/x11/x11_connection.h"

namespace {

bool HasXTest(Display* display) {
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  return XTestQueryExtension(display, &event, &error, &major, &minor) != False;
}

bool HasXkb(Display* display) {
  int opcode = 0;
  int event = 0;
  int error = 0;
  int major = XkbMajorVersion;
  int minor = XkbMinorVersion;
  return XkbQueryExtension(display, &opcode, &event, &error, &major, &minor) != False;
}

}  // namespace

void RequireExtensions(const X11Connection& connection) {
  const auto missing = [&connection](const char* extension, const char* use) {
    return std::runtime_error("the X display " + connection.name() + " has no " + extension +
                              " extension, which " + use);
  };
  if (!HasXTest(connection.display())) throw missing("XTEST", "sends the keys");
  if (!HasXkb(connection.display())) throw missing("XKEYBOARD", "maps the keys and the locks");
}
