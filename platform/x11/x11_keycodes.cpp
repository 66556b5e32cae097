#include "platform/x11/x11_keycodes.h"

#include <X11/XKBlib.h>

#include <cstring>
#include <map>
#include <string>

#include "platform/x11/x11_key_table.h"

namespace {

// The keycode whose first level of the first group holds each keysym; the lowest keycode wins,
// as the real keys come before the spare ones a keymap adds at its end.
std::map<KeySym, KeyCode> FirstLevelKeysyms(Display* display) {
  int minKeycode = 0;
  int maxKeycode = 0;
  XDisplayKeycodes(display, &minKeycode, &maxKeycode);
  std::map<KeySym, KeyCode> found;
  for (int keycode = minKeycode; keycode <= maxKeycode; ++keycode) {
    const KeySym keysym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), 0, 0);
    if (keysym != NoSymbol) found.emplace(keysym, static_cast<KeyCode>(keycode));
  }
  return found;
}

std::map<std::string, KeyCode> XkbKeyNames(Display* display) {
  std::map<std::string, KeyCode> found;
  XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
  if (keyboard == nullptr) return found;
  if (XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success && keyboard->names != nullptr &&
      keyboard->names->keys != nullptr) {
    for (int keycode = keyboard->min_key_code; keycode <= keyboard->max_key_code; ++keycode) {
      const char* name = keyboard->names->keys[keycode].name;
      const std::string key(name, strnlen(name, XkbKeyNameLength));
      if (!key.empty()) found.emplace(key, static_cast<KeyCode>(keycode));
    }
  }
  XkbFreeKeyboard(keyboard, 0, True);
  return found;
}

}  // namespace

X11Keycodes X11Keycodes::Resolve(Display* display) {
  const std::map<KeySym, KeyCode> byKeysym = FirstLevelKeysyms(display);
  const std::map<std::string, KeyCode> byName = XkbKeyNames(display);
  X11Keycodes keycodes;
  for (const X11KeyRow& row : X11KeyTable()) {
    KeyCode keycode = 0;
    if (auto found = byKeysym.find(row.keysym); found != byKeysym.end()) {
      keycode = found->second;
    } else if (auto named = byName.find(row.xkbName); named != byName.end()) {
      keycode = named->second;
    }
    if (row.match != KeyFlagMatch::Extended) keycodes.plain_[row.virtualKey] = keycode;
    if (row.match != KeyFlagMatch::Plain) keycodes.extended_[row.virtualKey] = keycode;
  }
  return keycodes;
}
