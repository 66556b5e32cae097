#include "platform/wayland/wayland_main.h"

int main() {
  return WaylandMain();
}
