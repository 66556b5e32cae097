// The server's keyboard state for the end-to-end tests.
//   x11_keymap_probe held             the keycodes held down now, space-separated
//   x11_keymap_probe locks            "caps=0|1 num=0|1"
//   x11_keymap_probe set num|caps 0|1 locks or unlocks that lock's modifier
//   x11_keymap_probe keycode KEYSYM   the keycode the keymap has for that keysym now

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstring>

namespace {

unsigned LockMaskOf(Display* display, const char* lock) {
  if (std::strcmp(lock, "caps") == 0) return LockMask;
  return XkbKeysymToModifiers(display, XK_Num_Lock);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  int result = 0;
  if (std::strcmp(argv[1], "held") == 0) {
    char keys[32];
    XQueryKeymap(display, keys);
    const char* separator = "";
    for (int keycode = 0; keycode < 256; ++keycode) {
      if ((keys[keycode / 8] & (1 << (keycode % 8))) != 0) {
        std::printf("%s%d", separator, keycode);
        separator = " ";
      }
    }
    std::printf("\n");
  } else if (std::strcmp(argv[1], "locks") == 0) {
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    std::printf("caps=%d num=%d\n", (state.locked_mods & LockMaskOf(display, "caps")) != 0,
                (state.locked_mods & LockMaskOf(display, "num")) != 0);
  } else if (std::strcmp(argv[1], "set") == 0 && argc == 4) {
    const unsigned mask = LockMaskOf(display, argv[2]);
    XkbLockModifiers(display, XkbUseCoreKbd, mask, std::strcmp(argv[3], "1") == 0 ? mask : 0);
    XSync(display, False);
  } else if (std::strcmp(argv[1], "keycode") == 0 && argc == 3) {
    std::printf("%d\n", XKeysymToKeycode(display, XStringToKeysym(argv[2])));
  } else {
    result = 2;
  }
  XCloseDisplay(display);
  return result;
}
