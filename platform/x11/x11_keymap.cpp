// The keymap on X11: see x11_keymap.h.
#include "platform/x11/x11_keymap.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "keys/virtual_keys.h"

namespace {

// Which events of a virtual key a row covers: the keys that a PC keyboard has twice tell the two
// apart by the extended-key flag, as Home (extended) and keypad 7 with Num Lock off (plain) do.
enum class KeyFlagMatch { Any, Plain, Extended };

// One virtual key, or one half of it, and the physical key it names on an X server: found by
// the keysym in the key's first level, or else by the key's XKB name.
struct X11KeyRow {
  KeyByte virtualKey;
  KeyFlagMatch match;
  KeySym keysym;
  const char* xkbName;
};

constexpr auto Any = KeyFlagMatch::Any;
constexpr auto Plain = KeyFlagMatch::Plain;
constexpr auto Ext = KeyFlagMatch::Extended;

// The keypad keys are named by their Num Lock-off keysyms: each of those sits on its one key,
// while KP_Decimal and the digits may also sit on spare keycodes of the keymap. The numeric
// virtual keys go to the same keys, and the server's Num Lock picks the keysym, as it would for
// the physical keypad.
// clang-format off
constexpr X11KeyRow kRows[] = {
  // virtual key, which events, first-level keysym, XKB key name
  {vk::Escape, Any, XK_Escape, "ESC"},
  {vk::F1, Any, XK_F1, "FK01"},
  {vk::F2, Any, XK_F2, "FK02"},
  {vk::F3, Any, XK_F3, "FK03"},
  {vk::F4, Any, XK_F4, "FK04"},
  {vk::F5, Any, XK_F5, "FK05"},
  {vk::F6, Any, XK_F6, "FK06"},
  {vk::F7, Any, XK_F7, "FK07"},
  {vk::F8, Any, XK_F8, "FK08"},
  {vk::F9, Any, XK_F9, "FK09"},
  {vk::F10, Any, XK_F10, "FK10"},
  {vk::F11, Any, XK_F11, "FK11"},
  {vk::F12, Any, XK_F12, "FK12"},
  {vk::Snapshot, Any, XK_Print, "PRSC"},
  {vk::Scroll, Any, XK_Scroll_Lock, "SCLK"},
  {vk::Pause, Any, XK_Pause, "PAUS"},
  {vk::Oem3, Any, XK_grave, "TLDE"},
  {vk::Digit('1'), Any, XK_1, "AE01"},
  {vk::Digit('2'), Any, XK_2, "AE02"},
  {vk::Digit('3'), Any, XK_3, "AE03"},
  {vk::Digit('4'), Any, XK_4, "AE04"},
  {vk::Digit('5'), Any, XK_5, "AE05"},
  {vk::Digit('6'), Any, XK_6, "AE06"},
  {vk::Digit('7'), Any, XK_7, "AE07"},
  {vk::Digit('8'), Any, XK_8, "AE08"},
  {vk::Digit('9'), Any, XK_9, "AE09"},
  {vk::Digit('0'), Any, XK_0, "AE10"},
  {vk::OemMinus, Any, XK_minus, "AE11"},
  {vk::OemPlus, Any, XK_equal, "AE12"},
  {vk::Back, Any, XK_BackSpace, "BKSP"},
  {vk::Tab, Any, XK_Tab, "TAB"},
  {vk::Letter('Q'), Any, XK_q, "AD01"},
  {vk::Letter('W'), Any, XK_w, "AD02"},
  {vk::Letter('E'), Any, XK_e, "AD03"},
  {vk::Letter('R'), Any, XK_r, "AD04"},
  {vk::Letter('T'), Any, XK_t, "AD05"},
  {vk::Letter('Y'), Any, XK_y, "AD06"},
  {vk::Letter('U'), Any, XK_u, "AD07"},
  {vk::Letter('I'), Any, XK_i, "AD08"},
  {vk::Letter('O'), Any, XK_o, "AD09"},
  {vk::Letter('P'), Any, XK_p, "AD10"},
  {vk::Oem4, Any, XK_bracketleft, "AD11"},
  {vk::Oem6, Any, XK_bracketright, "AD12"},
  {vk::Oem5, Any, XK_backslash, "BKSL"},
  {vk::Capital, Any, XK_Caps_Lock, "CAPS"},
  {vk::Letter('A'), Any, XK_a, "AC01"},
  {vk::Letter('S'), Any, XK_s, "AC02"},
  {vk::Letter('D'), Any, XK_d, "AC03"},
  {vk::Letter('F'), Any, XK_f, "AC04"},
  {vk::Letter('G'), Any, XK_g, "AC05"},
  {vk::Letter('H'), Any, XK_h, "AC06"},
  {vk::Letter('J'), Any, XK_j, "AC07"},
  {vk::Letter('K'), Any, XK_k, "AC08"},
  {vk::Letter('L'), Any, XK_l, "AC09"},
  {vk::Oem1, Any, XK_semicolon, "AC10"},
  {vk::Oem7, Any, XK_apostrophe, "AC11"},
  {vk::Return, Plain, XK_Return, "RTRN"},
  {vk::Shift, Any, XK_Shift_L, "LFSH"},
  {vk::Letter('Z'), Any, XK_z, "AB01"},
  {vk::Letter('X'), Any, XK_x, "AB02"},
  {vk::Letter('C'), Any, XK_c, "AB03"},
  {vk::Letter('V'), Any, XK_v, "AB04"},
  {vk::Letter('B'), Any, XK_b, "AB05"},
  {vk::Letter('N'), Any, XK_n, "AB06"},
  {vk::Letter('M'), Any, XK_m, "AB07"},
  {vk::OemComma, Any, XK_comma, "AB08"},
  {vk::OemPeriod, Any, XK_period, "AB09"},
  {vk::Oem2, Any, XK_slash, "AB10"},
  {vk::LControl, Any, XK_Control_L, "LCTL"},
  {vk::LWin, Any, XK_Super_L, "LWIN"},
  {vk::Menu, Any, XK_Alt_L, "LALT"},
  {vk::Space, Any, XK_space, "SPCE"},
  {vk::RWin, Any, XK_Super_R, "RWIN"},
  {vk::Apps, Any, XK_Menu, "COMP"},
  // Editing block and arrows: the extended half; the plain half is the keypad's.
  {vk::Insert, Ext, XK_Insert, "INS"},
  {vk::Insert, Plain, XK_KP_Insert, "KP0"},
  {vk::Home, Ext, XK_Home, "HOME"},
  {vk::Home, Plain, XK_KP_Home, "KP7"},
  {vk::Prior, Ext, XK_Prior, "PGUP"},
  {vk::Prior, Plain, XK_KP_Prior, "KP9"},
  {vk::Delete, Ext, XK_Delete, "DELE"},
  {vk::Delete, Plain, XK_KP_Delete, "KPDL"},
  {vk::End, Ext, XK_End, "END"},
  {vk::End, Plain, XK_KP_End, "KP1"},
  {vk::Next, Ext, XK_Next, "PGDN"},
  {vk::Next, Plain, XK_KP_Next, "KP3"},
  {vk::Up, Ext, XK_Up, "UP"},
  {vk::Up, Plain, XK_KP_Up, "KP8"},
  {vk::Left, Ext, XK_Left, "LEFT"},
  {vk::Left, Plain, XK_KP_Left, "KP4"},
  {vk::Down, Ext, XK_Down, "DOWN"},
  {vk::Down, Plain, XK_KP_Down, "KP2"},
  {vk::Right, Ext, XK_Right, "RGHT"},
  {vk::Right, Plain, XK_KP_Right, "KP6"},
  {vk::Clear, Any, XK_KP_Begin, "KP5"},
  // Keypad.
  {vk::NumLock, Any, XK_Num_Lock, "NMLK"},
  {vk::Divide, Any, XK_KP_Divide, "KPDV"},
  {vk::Multiply, Any, XK_KP_Multiply, "KPMU"},
  {vk::Subtract, Any, XK_KP_Subtract, "KPSU"},
  {vk::Add, Any, XK_KP_Add, "KPAD"},
  {vk::Return, Ext, XK_KP_Enter, "KPEN"},
  {vk::Numpad7, Any, XK_KP_Home, "KP7"},
  {vk::Numpad8, Any, XK_KP_Up, "KP8"},
  {vk::Numpad9, Any, XK_KP_Prior, "KP9"},
  {vk::Numpad4, Any, XK_KP_Left, "KP4"},
  {vk::Numpad5, Any, XK_KP_Begin, "KP5"},
  {vk::Numpad6, Any, XK_KP_Right, "KP6"},
  {vk::Numpad1, Any, XK_KP_End, "KP1"},
  {vk::Numpad2, Any, XK_KP_Down, "KP2"},
  {vk::Numpad3, Any, XK_KP_Next, "KP3"},
  {vk::Numpad0, Any, XK_KP_Insert, "KP0"},
  {vk::Decimal, Any, XK_KP_Delete, "KPDL"},
};
// clang-format on

// Read from the server each time rather than from Xlib's copy, which a client's own map may
// lag behind after a layout change.
struct KeymapLookup {
  std::map<KeySym, KeyCode> byKeysym;
  std::map<std::string, KeyCode> byName;
  std::map<KeyCode, KeySym> firstLevel;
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
    found.firstLevel[static_cast<KeyCode>(keycode)] = keysym;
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

// The typing keys of the main block, named in XKB by row (AE to AB) and column, and the two
// that stand apart.
bool IsCharacterKey(const X11KeyRow& row) {
  const std::string name = row.xkbName;
  return name == "TLDE" || name == "BKSL" ||
         (name.size() == 4 && name[0] == 'A' && std::strchr("EDCB", name[1]) != nullptr);
}

bool IsLetter(KeyByte virtualKey) {
  return virtualKey >= 'A' && virtualKey <= 'Z';
}

KeyCode Named(const KeymapLookup& keymap, const char* name) {
  auto found = keymap.byName.find(name);
  return found == keymap.byName.end() ? 0 : found->second;
}

// The character keys reach the layout's character keys one to one, as Windows' virtual keys
// do: a letter goes to the one key with that letter at its first level, wherever the layout
// puts it; every other key goes to its own place on the keyboard. Where a letter has come to
// that place, the key moves on to where that letter stands on a US keyboard, and on again while
// another letter has come there; the chain ends at a place no letter took, so no two keys meet
// and none is left out.
std::map<KeyByte, KeyCode> CharacterKeys(const KeymapLookup& keymap) {
  std::vector<const X11KeyRow*> rows;
  for (const X11KeyRow& row : kRows) {
    if (IsCharacterKey(row)) rows.push_back(&row);
  }
  std::map<KeyCode, const X11KeyRow*> takenByLetter;
  for (const X11KeyRow* row : rows) {
    if (!IsLetter(row->virtualKey)) continue;
    std::vector<KeyCode> holders;
    for (const X11KeyRow* place : rows) {
      const KeyCode keycode = Named(keymap, place->xkbName);
      auto level = keymap.firstLevel.find(keycode);
      if (keycode == 0 || level == keymap.firstLevel.end()) continue;
      KeySym lower = NoSymbol;
      KeySym upper = NoSymbol;
      XConvertCase(level->second, &lower, &upper);
      if (lower == row->keysym) holders.push_back(keycode);
    }
    if (holders.size() == 1) takenByLetter[holders[0]] = row;
  }
  std::map<KeyByte, KeyCode> found;
  for (const auto& [keycode, row] : takenByLetter) found[row->virtualKey] = keycode;
  for (const X11KeyRow* row : rows) {
    if (found.count(row->virtualKey) != 0) continue;
    KeyCode keycode = Named(keymap, row->xkbName);
    for (auto letter = takenByLetter.find(keycode); keycode != 0 && letter != takenByLetter.end();
         letter = takenByLetter.find(keycode)) {
      keycode = Named(keymap, letter->second->xkbName);
    }
    found[row->virtualKey] = keycode;
  }
  return found;
}

}  // namespace

X11Keycodes X11Keycodes::Resolve(Display* display) {
  const KeymapLookup keymap = ReadKeymap(display);
  const std::map<KeySym, KeyCode>& byKeysym = keymap.byKeysym;
  const std::map<std::string, KeyCode>& byName = keymap.byName;
  const std::map<KeyByte, KeyCode> characterKeys = CharacterKeys(keymap);
  X11Keycodes keycodes;
  for (const X11KeyRow& row : kRows) {
    KeyCode keycode = 0;
    if (auto character = characterKeys.find(row.virtualKey); character != characterKeys.end()) {
      keycode = character->second;
    } else if (auto found = byKeysym.find(row.keysym); found != byKeysym.end()) {
      keycode = found->second;
    } else if (auto named = byName.find(row.xkbName); named != byName.end()) {
      keycode = named->second;
    }
    if (row.match != KeyFlagMatch::Extended) keycodes.plain_[row.virtualKey] = keycode;
    if (row.match != KeyFlagMatch::Plain) keycodes.extended_[row.virtualKey] = keycode;
  }
  return keycodes;
}
