#include "platform/x11/x11_keycodes.h"

#include <X11/XKBlib.h>

#include <cstring>
#include <map>
#include <string>

#include "platform/x11/x11_key_table.h"

namespace {

// Read from the server each time rather than from Xlib's copy, which a client's own map may
// lag behind after a layout change.
struct KeymapLookup {
  std::map<KeySym, KeyCode> byKeysym;
  std::map<std::string, KeyCode> byName;
};

// The keycode whose first level of the first group holds each keysym; the lowest keycode wins,
// as the real keys come before the spare ones a keymap adds at its end.
KeymapLookup ReadKeymap(Display* display) {
  KeymapLookup found;
  XkbDescPtr keyboard = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
  if (keyboard == nullptr) return found;
  for (int keycode = keyboard->min_key_code; keycode <= keyboard->max_key_code; ++keycode) {
    if (XkbKeyNumGroups(keyboard, keycode) == 0 || XkbKeyGroupWidth(keyboard, keycode, 0) == 0) {
      continue;
    }
    const KeySym keysym = XkbKeySymEntry(keyboard, keycode, 0, 0);
    if (keysym != NoSymbol) found.byKeysym.emplace(keysym, static_cast<KeyCode>(keycode));
  }
  if (XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success && keyboard->names != nullptr &&
      keyboard->names->keys != nullptr) {
    for (int keycode = keyboard->min_key_code; keycode <= keyboard->max_key_code; ++keycode) {
      const char* name = keyboard->names->keys[keycode].name;
      const std::string key(name, strnlen(name, XkbKeyNameLength));
      if (!key.empty()) found.byName.emplace(key, static_cast<KeyCode>(keycode));
    }
  }
  XkbFreeKeyboard(keyboard, 0, True);
  return found;
}

}  // namespace

X11Keycodes X11Keycodes::Resolve(Display* display) {
  const KeymapLookup keymap = ReadKeymap(display);
  const std::map<KeySym, KeyCode>& byKeysym = keymap.byKeysym;
  const std::map<std::string, KeyCode>& byName = keymap.byName;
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
