/*
 * Spreads a list of rows, one per key and kind of event, into two arrays indexed by virtual key,
 * one for plain events and one for extended events. The spreading is done at compile time, so at
 * run time a lookup is one array read with no search and no set-up order to keep. Changing what a
 * key sends means changing its row; the arrays follow from it.
 */
#include "platform/wayland/wayland_key_table.h"

#include <linux/input-event-codes.h>

#include <array>
#include <span>

#include "keys/virtual_keys.h"

namespace {

// Which events of a virtual key a row covers: the keys a PC keyboard has twice tell the two
// apart by the extended-key flag, as Home (extended) and keypad 7 with Num Lock off (plain) do.
enum class Flag { Any, Plain, Extended };

// One line of the table. A virtual key that names two physical keys needs two rows, one Plain and
// one Ext; otherwise one row marked Any serves both kinds of event.
struct KeyRow {
  KeyByte virtualKey;
  Flag flag;
  std::uint32_t evdev;
};

// Short names so that each row of the table fits on one line.
constexpr auto Any = Flag::Any;
constexpr auto Plain = Flag::Plain;
constexpr auto Ext = Flag::Extended;

// clang-format off
constexpr KeyRow kRows[] = {
  // virtual key, which events, physical key
  {vk::Escape, Any, KEY_ESC},
  {vk::F1, Any, KEY_F1},
  {vk::F2, Any, KEY_F2},
  {vk::F3, Any, KEY_F3},
  {vk::F4, Any, KEY_F4},
  {vk::F5, Any, KEY_F5},
  {vk::F6, Any, KEY_F6},
  {vk::F7, Any, KEY_F7},
  {vk::F8, Any, KEY_F8},
  {vk::F9, Any, KEY_F9},
  {vk::F10, Any, KEY_F10},
  {vk::F11, Any, KEY_F11},
  {vk::F12, Any, KEY_F12},
  {vk::Snapshot, Any, KEY_SYSRQ},
  {vk::Scroll, Any, KEY_SCROLLLOCK},
  {vk::Pause, Any, KEY_PAUSE},
  {vk::Oem3, Any, KEY_GRAVE},
  {vk::Digit('1'), Any, KEY_1},
  {vk::Digit('2'), Any, KEY_2},
  {vk::Digit('3'), Any, KEY_3},
  {vk::Digit('4'), Any, KEY_4},
  {vk::Digit('5'), Any, KEY_5},
  {vk::Digit('6'), Any, KEY_6},
  {vk::Digit('7'), Any, KEY_7},
  {vk::Digit('8'), Any, KEY_8},
  {vk::Digit('9'), Any, KEY_9},
  {vk::Digit('0'), Any, KEY_0},
  {vk::OemMinus, Any, KEY_MINUS},
  {vk::OemPlus, Any, KEY_EQUAL},
  {vk::Back, Any, KEY_BACKSPACE},
  {vk::Tab, Any, KEY_TAB},
  {vk::Letter('Q'), Any, KEY_Q},
  {vk::Letter('W'), Any, KEY_W},
  {vk::Letter('E'), Any, KEY_E},
  {vk::Letter('R'), Any, KEY_R},
  {vk::Letter('T'), Any, KEY_T},
  {vk::Letter('Y'), Any, KEY_Y},
  {vk::Letter('U'), Any, KEY_U},
  {vk::Letter('I'), Any, KEY_I},
  {vk::Letter('O'), Any, KEY_O},
  {vk::Letter('P'), Any, KEY_P},
  {vk::Oem4, Any, KEY_LEFTBRACE},
  {vk::Oem6, Any, KEY_RIGHTBRACE},
  {vk::Oem5, Any, KEY_BACKSLASH},
  {vk::Capital, Any, KEY_CAPSLOCK},
  {vk::Letter('A'), Any, KEY_A},
  {vk::Letter('S'), Any, KEY_S},
  {vk::Letter('D'), Any, KEY_D},
  {vk::Letter('F'), Any, KEY_F},
  {vk::Letter('G'), Any, KEY_G},
  {vk::Letter('H'), Any, KEY_H},
  {vk::Letter('J'), Any, KEY_J},
  {vk::Letter('K'), Any, KEY_K},
  {vk::Letter('L'), Any, KEY_L},
  {vk::Oem1, Any, KEY_SEMICOLON},
  {vk::Oem7, Any, KEY_APOSTROPHE},
  {vk::Return, Plain, KEY_ENTER},
  {vk::Shift, Any, KEY_LEFTSHIFT},
  {vk::Letter('Z'), Any, KEY_Z},
  {vk::Letter('X'), Any, KEY_X},
  {vk::Letter('C'), Any, KEY_C},
  {vk::Letter('V'), Any, KEY_V},
  {vk::Letter('B'), Any, KEY_B},
  {vk::Letter('N'), Any, KEY_N},
  {vk::Letter('M'), Any, KEY_M},
  {vk::OemComma, Any, KEY_COMMA},
  {vk::OemPeriod, Any, KEY_DOT},
  {vk::Oem2, Any, KEY_SLASH},
  {vk::LControl, Any, KEY_LEFTCTRL},
  {vk::LWin, Any, KEY_LEFTMETA},
  {vk::Menu, Any, KEY_LEFTALT},
  {vk::Space, Any, KEY_SPACE},
  {vk::RWin, Any, KEY_RIGHTMETA},
  {vk::Apps, Any, KEY_COMPOSE},
  // Editing block and arrows: the extended half; the plain half is the keypad's.
  {vk::Insert, Ext, KEY_INSERT},
  {vk::Insert, Plain, KEY_KP0},
  {vk::Home, Ext, KEY_HOME},
  {vk::Home, Plain, KEY_KP7},
  {vk::Prior, Ext, KEY_PAGEUP},
  {vk::Prior, Plain, KEY_KP9},
  {vk::Delete, Ext, KEY_DELETE},
  {vk::Delete, Plain, KEY_KPDOT},
  {vk::End, Ext, KEY_END},
  {vk::End, Plain, KEY_KP1},
  {vk::Next, Ext, KEY_PAGEDOWN},
  {vk::Next, Plain, KEY_KP3},
  {vk::Up, Ext, KEY_UP},
  {vk::Up, Plain, KEY_KP8},
  {vk::Left, Ext, KEY_LEFT},
  {vk::Left, Plain, KEY_KP4},
  {vk::Down, Ext, KEY_DOWN},
  {vk::Down, Plain, KEY_KP2},
  {vk::Right, Ext, KEY_RIGHT},
  {vk::Right, Plain, KEY_KP6},
  {vk::Clear, Any, KEY_KP5},
  // Keypad.
  {vk::NumLock, Any, KEY_NUMLOCK},
  {vk::Divide, Any, KEY_KPSLASH},
  {vk::Multiply, Any, KEY_KPASTERISK},
  {vk::Subtract, Any, KEY_KPMINUS},
  {vk::Add, Any, KEY_KPPLUS},
  {vk::Return, Ext, KEY_KPENTER},
  {vk::Numpad7, Any, KEY_KP7},
  {vk::Numpad8, Any, KEY_KP8},
  {vk::Numpad9, Any, KEY_KP9},
  {vk::Numpad4, Any, KEY_KP4},
  {vk::Numpad5, Any, KEY_KP5},
  {vk::Numpad6, Any, KEY_KP6},
  {vk::Numpad1, Any, KEY_KP1},
  {vk::Numpad2, Any, KEY_KP2},
  {vk::Numpad3, Any, KEY_KP3},
  {vk::Numpad0, Any, KEY_KP0},
  {vk::Decimal, Any, KEY_KPDOT},
};
// clang-format on

struct Codes {
  // Both arrays start zeroed, and a virtual key without a row keeps that 0, which is how a lookup
  // reports that there is no physical key.
  std::array<std::uint32_t, 256> plain{};
  std::array<std::uint32_t, 256> extended{};
};

// Rows are applied in order, so a second row for the same key and the same kind of event would
// silently replace the first.
constexpr Codes MakeCodes() {
  Codes codes;
  for (const KeyRow& row : kRows) {
    // Each test excludes only the opposite flag, so an Any row passes both and fills both arrays.
    // Return has a Plain and an Ext row: plain[Return] becomes KEY_ENTER and extended[Return]
    // becomes KEY_KPENTER, neither touching the other.
    if (row.flag != Flag::Extended) codes.plain[row.virtualKey] = row.evdev;
    if (row.flag != Flag::Plain) codes.extended[row.virtualKey] = row.evdev;
  }
  return codes;
}

// Being constexpr, a row whose virtual key lay past the arrays' 256 entries would stop the build
// instead of writing outside them.
constexpr Codes kCodes = MakeCodes();

}  // namespace

// The index is not range-checked here, so the arrays must stay large enough for every KeyByte
// value.
std::uint32_t EvdevCodeOf(KeyByte virtualKey, bool extended) {
  return extended ? kCodes.extended[virtualKey] : kCodes.plain[virtualKey];
}
