// The server's keyboard state for the end-to-end tests.
//   x11_keymap_probe held             the keycodes held down now, space-separated
//   x11_keymap_probe locks            "caps=0|1 num=0|1"
//   x11_keymap_probe set num|caps 0|1 locks or unlocks that lock's modifier
//   x11_keymap_probe keycode KEYSYM   the keycode the keymap has for that keysym now
//   x11_keymap_probe keyname NAME...  the keycode of each XKB key name (AE11, AC01, ...), 0 for
//                                     a name the keyboard does not have
//   x11_keymap_probe group N          locks the keymap's group N (0 for the first layout)
//   x11_keymap_probe type KEYCODE...   presses and releases each key in turn through XTest, a
//                                     keycode given as +N with Shift held around it
//   x11_keymap_probe move X Y         once no button is down, moves the pointer there and waits
//                                     until it is there
//
// On a busy server the release of a click can still be waiting when the next move comes (a
// window manager's click-to-focus grab holds pointer events until it lets them through), and
// it then lands on the next place the test aims at. xdotool's warp does not wait for it; this
// does, and moves through XTest, into the input queue behind anything still in it.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct PointerState {
  int x;
  int y;
  unsigned buttons;
};

// Polls the pointer until `done` holds, for at most ten seconds; 0 when it came to hold.
template <class Condition>
int WaitForPointer(Display* display, Condition done) {
  constexpr unsigned kButtons = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
  for (int tries = 0; tries < 10000; ++tries) {
    Window root = None;
    Window child = None;
    int x = 0;
    int y = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY,
                  &mask);
    if (done(PointerState{x, y, mask & kButtons})) return 0;
    usleep(1000);
  }
  return 1;
}

// The keyboard with its key names; nullptr where the server has none to give.
XkbDescPtr KeyNames(Display* display) {
  XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
  if (keyboard != nullptr && XkbGetNames(display, XkbKeyNamesMask, keyboard) != Success) {
    XkbFreeKeyboard(keyboard, 0, True);
    return nullptr;
  }
  return keyboard;
}

KeyCode KeycodeOfName(XkbDescPtr keyboard, const char* name) {
  if (keyboard == nullptr || keyboard->names == nullptr || keyboard->names->keys == nullptr) {
    return 0;
  }
  for (int keycode = keyboard->min_key_code; keycode <= keyboard->max_key_code; ++keycode) {
    if (std::strncmp(keyboard->names->keys[keycode].name, name, XkbKeyNameLength) == 0) {
      return static_cast<KeyCode>(keycode);
    }
  }
  return 0;
}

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
  } else if (std::strcmp(argv[1], "move") == 0 && argc == 4) {
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    result = WaitForPointer(display, [](const PointerState& now) { return now.buttons == 0; });
    if (result == 0) {
      XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
      XFlush(display);
      result = WaitForPointer(display,
                              [x, y](const PointerState& now) { return now.x == x && now.y == y; });
    }
  } else if (std::strcmp(argv[1], "type") == 0) {
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    for (int index = 2; index < argc; ++index) {
      const bool shifted = argv[index][0] == '+';
      const auto keycode = static_cast<unsigned>(std::atoi(argv[index] + (shifted ? 1 : 0)));
      if (shifted) XTestFakeKeyEvent(display, shift, True, CurrentTime);
      XTestFakeKeyEvent(display, keycode, True, CurrentTime);
      XTestFakeKeyEvent(display, keycode, False, CurrentTime);
      if (shifted) XTestFakeKeyEvent(display, shift, False, CurrentTime);
    }
    XSync(display, False);
  } else if (std::strcmp(argv[1], "keycode") == 0 && argc == 3) {
    std::printf("%d\n", XKeysymToKeycode(display, XStringToKeysym(argv[2])));
  } else if (std::strcmp(argv[1], "keyname") == 0 && argc >= 3) {
    XkbDescPtr keyboard = KeyNames(display);
    for (int i = 2; i < argc; ++i) {
      std::printf("%s%u", i > 2 ? " " : "", KeycodeOfName(keyboard, argv[i]));
    }
    std::printf("\n");
    if (keyboard != nullptr) XkbFreeKeyboard(keyboard, 0, True);
  } else if (std::strcmp(argv[1], "group") == 0 && argc == 3) {
    XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned>(std::atoi(argv[2])));
    XSync(display, False);
  } else {
    result = 2;
  }
  XCloseDisplay(display);
  return result;
}
