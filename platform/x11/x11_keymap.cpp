// The keymap on X11: see x11_keymap.h.
#include "platform/x11/x11_keymap.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <sys/uio.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "keys/virtual_keys.h"
#include "platform/x11/x11_connection.h"

namespace {

// Which events of a virtual key a row covers: the keys that a PC keyboard has twice tell the two
// apart by the extended-key flag, as Home (extended) and keypad 7 with Num Lock off (plain) do.
enum class KeyFlagMatch { Any, Plain, Extended };

// How a row's physical key is found in the server's keymap.
enum class FoundBy {
  Keysym,  // the key whose first level holds the keysym, else the key of the XKB name
  Letter,  // a character key: the character key that has the letter, else as Place
  Place,   // a character key: the key of the XKB name, or one a letter left (see below)
};

// One virtual key, or one half of it, and the physical key it names on an X server.
struct X11KeyRow {
  KeyByte virtualKey;
  KeyFlagMatch match;
  FoundBy foundBy;
  KeySym keysym;
  const char* xkbName;  // of the key on a US keyboard
};

constexpr auto Any = KeyFlagMatch::Any;
constexpr auto Plain = KeyFlagMatch::Plain;
constexpr auto Ext = KeyFlagMatch::Extended;
constexpr auto Sym = FoundBy::Keysym;
constexpr auto Ltr = FoundBy::Letter;
constexpr auto Pos = FoundBy::Place;

// The keypad keys are named by their Num Lock-off keysyms: each of those sits on its one key,
// while KP_Decimal and the digits may also sit on spare keycodes of the keymap. The numeric
// virtual keys go to the same keys, and the server's Num Lock picks the keysym, as it would for
// the physical keypad.
// clang-format off
constexpr X11KeyRow kRows[] = {
  // virtual key, which events, found by, first-level keysym, XKB key name
  {vk::Escape, Any, Sym, XK_Escape, "ESC"},
  {vk::F1, Any, Sym, XK_F1, "FK01"},
  {vk::F2, Any, Sym, XK_F2, "FK02"},
  {vk::F3, Any, Sym, XK_F3, "FK03"},
  {vk::F4, Any, Sym, XK_F4, "FK04"},
  {vk::F5, Any, Sym, XK_F5, "FK05"},
  {vk::F6, Any, Sym, XK_F6, "FK06"},
  {vk::F7, Any, Sym, XK_F7, "FK07"},
  {vk::F8, Any, Sym, XK_F8, "FK08"},
  {vk::F9, Any, Sym, XK_F9, "FK09"},
  {vk::F10, Any, Sym, XK_F10, "FK10"},
  {vk::F11, Any, Sym, XK_F11, "FK11"},
  {vk::F12, Any, Sym, XK_F12, "FK12"},
  {vk::Snapshot, Any, Sym, XK_Print, "PRSC"},
  {vk::Scroll, Any, Sym, XK_Scroll_Lock, "SCLK"},
  {vk::Pause, Any, Sym, XK_Pause, "PAUS"},
  {vk::Oem3, Any, Pos, XK_grave, "TLDE"},
  {vk::Digit('1'), Any, Pos, XK_1, "AE01"},
  {vk::Digit('2'), Any, Pos, XK_2, "AE02"},
  {vk::Digit('3'), Any, Pos, XK_3, "AE03"},
  {vk::Digit('4'), Any, Pos, XK_4, "AE04"},
  {vk::Digit('5'), Any, Pos, XK_5, "AE05"},
  {vk::Digit('6'), Any, Pos, XK_6, "AE06"},
  {vk::Digit('7'), Any, Pos, XK_7, "AE07"},
  {vk::Digit('8'), Any, Pos, XK_8, "AE08"},
  {vk::Digit('9'), Any, Pos, XK_9, "AE09"},
  {vk::Digit('0'), Any, Pos, XK_0, "AE10"},
  {vk::OemMinus, Any, Pos, XK_minus, "AE11"},
  {vk::OemPlus, Any, Pos, XK_equal, "AE12"},
  {vk::Back, Any, Sym, XK_BackSpace, "BKSP"},
  {vk::Tab, Any, Sym, XK_Tab, "TAB"},
  {vk::Letter('Q'), Any, Ltr, XK_q, "AD01"},
  {vk::Letter('W'), Any, Ltr, XK_w, "AD02"},
  {vk::Letter('E'), Any, Ltr, XK_e, "AD03"},
  {vk::Letter('R'), Any, Ltr, XK_r, "AD04"},
  {vk::Letter('T'), Any, Ltr, XK_t, "AD05"},
  {vk::Letter('Y'), Any, Ltr, XK_y, "AD06"},
  {vk::Letter('U'), Any, Ltr, XK_u, "AD07"},
  {vk::Letter('I'), Any, Ltr, XK_i, "AD08"},
  {vk::Letter('O'), Any, Ltr, XK_o, "AD09"},
  {vk::Letter('P'), Any, Ltr, XK_p, "AD10"},
  {vk::Oem4, Any, Pos, XK_bracketleft, "AD11"},
  {vk::Oem6, Any, Pos, XK_bracketright, "AD12"},
  {vk::Oem5, Any, Pos, XK_backslash, "BKSL"},
  {vk::Capital, Any, Sym, XK_Caps_Lock, "CAPS"},
  {vk::Letter('A'), Any, Ltr, XK_a, "AC01"},
  {vk::Letter('S'), Any, Ltr, XK_s, "AC02"},
  {vk::Letter('D'), Any, Ltr, XK_d, "AC03"},
  {vk::Letter('F'), Any, Ltr, XK_f, "AC04"},
  {vk::Letter('G'), Any, Ltr, XK_g, "AC05"},
  {vk::Letter('H'), Any, Ltr, XK_h, "AC06"},
  {vk::Letter('J'), Any, Ltr, XK_j, "AC07"},
  {vk::Letter('K'), Any, Ltr, XK_k, "AC08"},
  {vk::Letter('L'), Any, Ltr, XK_l, "AC09"},
  {vk::Oem1, Any, Pos, XK_semicolon, "AC10"},
  {vk::Oem7, Any, Pos, XK_apostrophe, "AC11"},
  {vk::Return, Plain, Sym, XK_Return, "RTRN"},
  {vk::Shift, Any, Sym, XK_Shift_L, "LFSH"},
  {vk::Letter('Z'), Any, Ltr, XK_z, "AB01"},
  {vk::Letter('X'), Any, Ltr, XK_x, "AB02"},
  {vk::Letter('C'), Any, Ltr, XK_c, "AB03"},
  {vk::Letter('V'), Any, Ltr, XK_v, "AB04"},
  {vk::Letter('B'), Any, Ltr, XK_b, "AB05"},
  {vk::Letter('N'), Any, Ltr, XK_n, "AB06"},
  {vk::Letter('M'), Any, Ltr, XK_m, "AB07"},
  {vk::OemComma, Any, Pos, XK_comma, "AB08"},
  {vk::OemPeriod, Any, Pos, XK_period, "AB09"},
  {vk::Oem2, Any, Pos, XK_slash, "AB10"},
  {vk::LControl, Any, Sym, XK_Control_L, "LCTL"},
  {vk::LWin, Any, Sym, XK_Super_L, "LWIN"},
  {vk::Menu, Any, Sym, XK_Alt_L, "LALT"},
  {vk::Space, Any, Pos, XK_space, "SPCE"},
  {vk::RWin, Any, Sym, XK_Super_R, "RWIN"},
  {vk::Apps, Any, Sym, XK_Menu, "COMP"},
  // Editing block and arrows: the extended half; the plain half is the keypad's.
  {vk::Insert, Ext, Sym, XK_Insert, "INS"},
  {vk::Insert, Plain, Sym, XK_KP_Insert, "KP0"},
  {vk::Home, Ext, Sym, XK_Home, "HOME"},
  {vk::Home, Plain, Sym, XK_KP_Home, "KP7"},
  {vk::Prior, Ext, Sym, XK_Prior, "PGUP"},
  {vk::Prior, Plain, Sym, XK_KP_Prior, "KP9"},
  {vk::Delete, Ext, Sym, XK_Delete, "DELE"},
  {vk::Delete, Plain, Sym, XK_KP_Delete, "KPDL"},
  {vk::End, Ext, Sym, XK_End, "END"},
  {vk::End, Plain, Sym, XK_KP_End, "KP1"},
  {vk::Next, Ext, Sym, XK_Next, "PGDN"},
  {vk::Next, Plain, Sym, XK_KP_Next, "KP3"},
  {vk::Up, Ext, Sym, XK_Up, "UP"},
  {vk::Up, Plain, Sym, XK_KP_Up, "KP8"},
  {vk::Left, Ext, Sym, XK_Left, "LEFT"},
  {vk::Left, Plain, Sym, XK_KP_Left, "KP4"},
  {vk::Down, Ext, Sym, XK_Down, "DOWN"},
  {vk::Down, Plain, Sym, XK_KP_Down, "KP2"},
  {vk::Right, Ext, Sym, XK_Right, "RGHT"},
  {vk::Right, Plain, Sym, XK_KP_Right, "KP6"},
  {vk::Clear, Any, Sym, XK_KP_Begin, "KP5"},
  // Keypad.
  {vk::NumLock, Any, Sym, XK_Num_Lock, "NMLK"},
  {vk::Divide, Any, Sym, XK_KP_Divide, "KPDV"},
  {vk::Multiply, Any, Sym, XK_KP_Multiply, "KPMU"},
  {vk::Subtract, Any, Sym, XK_KP_Subtract, "KPSU"},
  {vk::Add, Any, Sym, XK_KP_Add, "KPAD"},
  {vk::Return, Ext, Sym, XK_KP_Enter, "KPEN"},
  {vk::Numpad7, Any, Sym, XK_KP_Home, "KP7"},
  {vk::Numpad8, Any, Sym, XK_KP_Up, "KP8"},
  {vk::Numpad9, Any, Sym, XK_KP_Prior, "KP9"},
  {vk::Numpad4, Any, Sym, XK_KP_Left, "KP4"},
  {vk::Numpad5, Any, Sym, XK_KP_Begin, "KP5"},
  {vk::Numpad6, Any, Sym, XK_KP_Right, "KP6"},
  {vk::Numpad1, Any, Sym, XK_KP_End, "KP1"},
  {vk::Numpad2, Any, Sym, XK_KP_Down, "KP2"},
  {vk::Numpad3, Any, Sym, XK_KP_Next, "KP3"},
  {vk::Numpad0, Any, Sym, XK_KP_Insert, "KP0"},
  {vk::Decimal, Any, Sym, XK_KP_Delete, "KPDL"},
};
// clang-format on

// Read from the server each time rather than from Xlib's copy, which a client's own map may
// lag behind after a layout change.
//
// Sorted pairs rather than maps: the lookup is made afresh at each start and layout change, and
// a few hundred pairs sort in a fraction of what as many tree nodes cost to make.
struct KeymapLookup {
  std::array<KeySym, 256> firstLevel{};  // of the group in effect, NoSymbol where none
  // By keysym, then keycode: the first of a keysym is the lowest keycode with it at its first
  // level.
  std::vector<std::pair<KeySym, KeyCode>> byKeysym;
  // By name (see PackedName), then keycode.
  std::vector<std::pair<std::uint32_t, KeyCode>> byName;
};

// An XKB key name of up to four characters as one number, the unused characters zero.
std::uint32_t PackedName(const char* name) {
  char packed[XkbKeyNameLength] = {};
  std::memcpy(packed, name, strnlen(name, XkbKeyNameLength));
  std::uint32_t number = 0;
  std::memcpy(&number, packed, sizeof number);
  return number;
}

template <typename Key>
KeyCode FirstKeycodeOf(const std::vector<std::pair<Key, KeyCode>>& sorted, Key key) {
  const auto found =
      std::lower_bound(sorted.begin(), sorted.end(), std::pair<Key, KeyCode>{key, 0});
  return found != sorted.end() && found->first == key ? found->second : 0;
}

// The group a key types in when `group` is in effect: a key with fewer groups wraps, clamps or
// redirects the group into its range as its own group info says, as the server does.
int GroupOfKey(unsigned char info, int group) {
  const int groups = XkbNumGroups(info);
  if (group < groups) return group;
  switch (XkbOutOfRangeGroupAction(info)) {
    case XkbRedirectIntoRange: {
      const int redirected = XkbOutOfRangeGroupNumber(info);
      return redirected < groups ? redirected : 0;
    }
    case XkbClampIntoRange:
      return groups - 1;
    default:
      return group % groups;
  }
}

KeymapLookup LookUp(const X11KeyboardReading& reading) {
  KeymapLookup found;
  for (std::size_t keycode = 0; keycode < reading.symbols.size(); ++keycode) {
    const X11KeyboardReading::Key& key = reading.symbols[keycode];
    if (XkbNumGroups(key.groupInfo) == 0) continue;
    const auto keyGroup = static_cast<std::size_t>(GroupOfKey(key.groupInfo, reading.group));
    if (keyGroup >= key.firstLevel.size() || !key.hasLevels[keyGroup]) continue;
    const KeySym keysym = key.firstLevel[keyGroup];
    found.firstLevel[keycode] = keysym;
    if (keysym != NoSymbol) found.byKeysym.emplace_back(keysym, static_cast<KeyCode>(keycode));
  }
  std::sort(found.byKeysym.begin(), found.byKeysym.end());
  for (std::size_t keycode = 0; keycode < reading.keyNames.size(); ++keycode) {
    const std::uint32_t name = PackedName(reading.keyNames[keycode].data());
    if (name != 0) found.byName.emplace_back(name, static_cast<KeyCode>(keycode));
  }
  std::sort(found.byName.begin(), found.byName.end());
  return found;
}

// XKB requests sent through the connection's XCB side, so that their answers need not wait one
// after the other. XCB would ask the server for the extension's opcode first, a round trip of
// its own; Xlib already knows it, so each request goes out as a plain one carrying it.
//
// The requests used, by their minor opcodes, and where their replies hold what is read (XKB's
// protocol; every reply starts with 32 bytes, its length in 4-byte units beyond them at 4):
// - GetState (4): the group in effect, one byte at 12.
// - GetMap (8), asked in full for the key types and the key symbols (the two bytes after the
//   device, the rest zero): the first keycode with symbols at 17 and their number at 20, the
//   types' number at 15; from 40 each type (its number of levels at 4, its map entries at 5,
//   whether it has their preserved modifiers at 6, then 8 bytes for each entry and 4 more each
//   where preserved), then each key's symbols (four type indexes, one per group, its group
//   info, its width, its number of keysyms in 2 bytes, the keysyms of each group in turn).
// - GetIndicatorState (12): the lit indicators, 32 bits at 8.
// - GetIndicatorMap (13), asked for a mask of indicators: the mask at 8, then from 32 one map of
//   12 bytes for each indicator in it, lowest first.
// - GetNames (17), asked for a mask of names: the mask at 8, the first keycode named at 18 and
//   the number named at 19, the mask of named indicators at 20; from 32, where asked, an atom
//   for each named indicator, then 4 bytes of name for each key named.
constexpr std::uint8_t kGetState = 4;
constexpr std::uint8_t kGetMap = 8;
constexpr std::uint8_t kGetIndicatorState = 12;
constexpr std::uint8_t kGetIndicatorMap = 13;
constexpr std::uint8_t kGetNames = 17;
constexpr std::uint16_t kKeyTypesAndSymbols = 1 | 2;
constexpr std::uint32_t kIndicatorNames = 1u << 8;
constexpr std::uint32_t kKeyNames = 1u << 9;
constexpr std::size_t kReplyHeader = 32;
constexpr std::size_t kMapReplyHeader = 40;
constexpr std::size_t kIndicatorMapSize = 12;
// Of a GetMap request, the longest sent: 28 bytes.
constexpr std::size_t kLongestRequest = 28;

// A reply, read field by field.
class XkbReply {
 public:
  explicit XkbReply(void* bytes) : bytes_(static_cast<std::uint8_t*>(bytes)) {}
  XkbReply(const XkbReply&) = delete;
  XkbReply& operator=(const XkbReply&) = delete;
  ~XkbReply() { std::free(bytes_); }

  explicit operator bool() const { return bytes_ != nullptr; }
  std::size_t size() const {
    return kReplyHeader + 4 * static_cast<std::size_t>(Read<std::uint32_t>(4));
  }
  template <typename Field>
  Field Read(std::size_t at) const {
    Field field{};
    std::memcpy(&field, bytes_ + at, sizeof field);
    return field;
  }

 private:
  std::uint8_t* bytes_;
};

// Sends a request of the core keyboard: its minor opcode, then what follows the device, in
// 4-byte units with the device; returns its sequence number, 0 where XKB is not there.
unsigned SendXkb(xcb_connection_t* connection, int opcode, std::uint8_t minor,
                 const std::uint8_t* rest, std::size_t restSize) {
  if (opcode <= 0) return 0;
  std::uint8_t request[kLongestRequest] = {static_cast<std::uint8_t>(opcode), minor};
  const std::uint16_t device = XkbUseCoreKbd;
  std::memcpy(request + 4, &device, sizeof device);
  std::memcpy(request + 6, rest, restSize);
  // XCB needs two spare parts before the request's own, and writes its length.
  iovec parts[3] = {};
  parts[2].iov_base = request;
  parts[2].iov_len = 6 + restSize;
  xcb_protocol_request_t protocol{1, nullptr, static_cast<std::uint8_t>(opcode), 0};
  return xcb_send_request(connection, 0, parts + 2, &protocol);
}

unsigned SendXkb(xcb_connection_t* connection, int opcode, std::uint8_t minor) {
  const std::uint8_t unused[2] = {};
  return SendXkb(connection, opcode, minor, unused, sizeof unused);
}

unsigned SendXkb(xcb_connection_t* connection, int opcode, std::uint8_t minor,
                 std::uint32_t which) {
  std::uint8_t rest[6] = {};
  std::memcpy(rest + 2, &which, sizeof which);
  return SendXkb(connection, opcode, minor, rest, sizeof rest);
}

// The reply; empty where the server refused or sent none.
XkbReply TakeXkb(xcb_connection_t* connection, unsigned sequence) {
  if (sequence == 0) return XkbReply(nullptr);
  xcb_generic_error_t* error = nullptr;
  void* reply = xcb_wait_for_reply(connection, sequence, &error);
  std::free(error);
  return XkbReply(reply);
}

void ReadKeysDown(xcb_connection_t* connection, xcb_query_keymap_cookie_t sent,
                  X11KeyState& state) {
  xcb_query_keymap_reply_t* down = xcb_query_keymap_reply(connection, sent, nullptr);
  if (down != nullptr) std::memcpy(state.down.data(), down->keys, state.down.size());
  std::free(down);
}

unsigned ReadIndicatorState(xcb_connection_t* connection, unsigned sequence) {
  const XkbReply reply = TakeXkb(connection, sequence);
  return reply ? reply.Read<std::uint32_t>(8) : 0;
}

// Each type's number of levels, then each key's group info and the first level of each group.
void ReadMap(const XkbReply& reply, X11KeyboardReading& reading) {
  const std::size_t end = reply.size();
  if (end < kMapReplyHeader) return;
  const auto present = reply.Read<std::uint16_t>(12);
  if ((present & kKeyTypesAndSymbols) != kKeyTypesAndSymbols) return;
  const auto firstType = reply.Read<std::uint8_t>(14);
  const auto types = reply.Read<std::uint8_t>(15);
  std::array<int, 256> levels{};
  std::size_t at = kMapReplyHeader;
  for (std::size_t type = 0; type < types; ++type) {
    if (at + 8 > end) return;
    const std::size_t entries = reply.Read<std::uint8_t>(at + 5);
    const bool preserved = reply.Read<std::uint8_t>(at + 6) != 0;
    if (firstType + type < levels.size())
      levels[firstType + type] = reply.Read<std::uint8_t>(at + 4);
    at += 8 + entries * (preserved ? 12 : 8);
  }
  const auto firstKey = reply.Read<std::uint8_t>(17);
  const auto keys = reply.Read<std::uint8_t>(20);
  for (std::size_t key = 0; key < keys; ++key) {
    if (at + 8 > end) return;
    const auto symbols = reply.Read<std::uint16_t>(at + 6);
    if (at + 8 + 4 * static_cast<std::size_t>(symbols) > end) return;
    const std::size_t keycode = firstKey + key;
    if (keycode < reading.symbols.size()) {
      X11KeyboardReading::Key& entry = reading.symbols[keycode];
      entry.groupInfo = reply.Read<std::uint8_t>(at + 4);
      const std::size_t width = reply.Read<std::uint8_t>(at + 5);
      for (std::size_t group = 0; group < entry.firstLevel.size(); ++group) {
        if (group >= static_cast<std::size_t>(XkbNumGroups(entry.groupInfo))) break;
        entry.hasLevels[group] = levels[reply.Read<std::uint8_t>(at + group)] > 0;
        if (width * group < symbols) {
          entry.firstLevel[group] = reply.Read<std::uint32_t>(at + 8 + 4 * width * group);
        }
      }
    }
    at += 8 + 4 * static_cast<std::size_t>(symbols);
  }
}

void ReadNames(const XkbReply& reply, X11KeyboardReading& reading) {
  const std::size_t end = reply.size();
  const auto which = reply.Read<std::uint32_t>(8);
  const unsigned named = (which & kIndicatorNames) != 0 ? reply.Read<std::uint32_t>(20) : 0;
  std::size_t at = kReplyHeader;
  if (at + 4 * static_cast<std::size_t>(std::popcount(named)) > end) return;
  for (std::size_t index = 0; index < reading.indicatorNames.size(); ++index) {
    if ((named & (1u << index)) == 0) continue;
    reading.indicatorNames[index] = reply.Read<std::uint32_t>(at);
    at += 4;
  }
  if ((which & kKeyNames) == 0) return;
  const auto firstKey = reply.Read<std::uint8_t>(18);
  const auto keys = reply.Read<std::uint8_t>(19);
  for (std::size_t key = 0; key < keys && at + XkbKeyNameLength <= end; ++key) {
    const std::size_t keycode = firstKey + key;
    if (keycode >= reading.keyNames.size()) break;
    reading.keyNames[keycode] = reply.Read<std::array<char, XkbKeyNameLength>>(at);
    at += XkbKeyNameLength;
  }
}

void ReadIndicatorMaps(const XkbReply& reply, X11KeyboardReading& reading) {
  const std::size_t end = reply.size();
  const auto which = reply.Read<std::uint32_t>(8);
  std::size_t at = kReplyHeader;
  for (std::size_t index = 0; index < reading.indicatorMaps.size(); ++index) {
    if ((which & (1u << index)) == 0) continue;
    if (at + kIndicatorMapSize > end) return;
    XkbIndicatorMapRec& map = reading.indicatorMaps[index];
    map.flags = reply.Read<std::uint8_t>(at);
    map.which_groups = reply.Read<std::uint8_t>(at + 1);
    map.groups = reply.Read<std::uint8_t>(at + 2);
    map.which_mods = reply.Read<std::uint8_t>(at + 3);
    map.mods.mask = reply.Read<std::uint8_t>(at + 4);
    map.mods.real_mods = reply.Read<std::uint8_t>(at + 5);
    map.mods.vmods = reply.Read<std::uint16_t>(at + 6);
    map.ctrls = reply.Read<std::uint32_t>(at + 8);
    at += kIndicatorMapSize;
  }
}

}  // namespace

X11KeyState ReadKeyState(Display* display) {
  xcb_connection_t* connection = XGetXCBConnection(display);
  const xcb_query_keymap_cookie_t down = xcb_query_keymap(connection);
  const unsigned indicators = SendXkb(connection, XkbCodes(display).opcode, kGetIndicatorState);
  X11KeyState state;
  ReadKeysDown(connection, down, state);
  state.indicators = ReadIndicatorState(connection, indicators);
  return state;
}

X11KeyboardRequest::X11KeyboardRequest(Display* display, bool withKeyState)
    : connection_(XGetXCBConnection(display)) {
  const int opcode = XkbCodes(display).opcode;
  state_ = SendXkb(connection_, opcode, kGetState);
  std::uint8_t map[kLongestRequest - 6] = {};
  std::memcpy(map, &kKeyTypesAndSymbols, sizeof kKeyTypesAndSymbols);
  map_ = SendXkb(connection_, opcode, kGetMap, map, sizeof map);
  names_ = SendXkb(connection_, opcode, kGetNames, kIndicatorNames | kKeyNames);
  indicatorMaps_ = SendXkb(connection_, opcode, kGetIndicatorMap, 0xFFFFFFFFu);
  indicators_ = SendXkb(connection_, opcode, kGetIndicatorState);
  if (withKeyState) down_ = xcb_query_keymap(connection_);
}

X11KeyboardRequest::~X11KeyboardRequest() {
  if (taken_) return;
  for (unsigned sequence : {state_, map_, names_, indicatorMaps_, indicators_}) {
    if (sequence != 0) xcb_discard_reply(connection_, sequence);
  }
  if (down_) xcb_discard_reply(connection_, down_->sequence);
}

X11KeyboardReading X11KeyboardRequest::Take() {
  X11KeyboardReading reading;
  if (taken_) return reading;
  taken_ = true;
  if (const XkbReply reply = TakeXkb(connection_, state_))
    reading.group = reply.Read<std::uint8_t>(12);
  if (const XkbReply reply = TakeXkb(connection_, map_)) ReadMap(reply, reading);
  if (const XkbReply reply = TakeXkb(connection_, names_)) ReadNames(reply, reading);
  if (const XkbReply reply = TakeXkb(connection_, indicatorMaps_))
    ReadIndicatorMaps(reply, reading);
  reading.indicatorState = ReadIndicatorState(connection_, indicators_);
  if (down_) {
    X11KeyState keys;
    ReadKeysDown(connection_, *down_, keys);
    keys.indicators = reading.indicatorState;
    reading.keys = keys;
  }
  return reading;
}

namespace {

KeyCode KeycodeOfName(const KeymapLookup& keymap, const char* name) {
  return FirstKeycodeOf(keymap.byName, PackedName(name));
}

constexpr bool IsCharacterRow(const X11KeyRow& row) {
  return row.foundBy != FoundBy::Keysym;
}

constexpr std::size_t kCharacterKeyCount = 48;
static_assert(std::count_if(std::begin(kRows), std::end(kRows), IsCharacterRow) ==
              kCharacterKeyCount);

// The physical key of each of the 48 character keys (the 47 of the main block and the space
// bar), one to one with the layout's own 48, so that none is typed by two keys and none by no
// key, as the virtual keys of a Windows layout have it.
//
// A letter follows its legend: it goes to the character key that has that letter at its first
// level, where exactly one has it, so Z on a German layout types z and the letters of Dvorak
// are where their legends say. Only a character key may be so claimed: a letter that only a
// key outside the 48 has (the 102nd key, say) would leave its own place with no key to reach
// it. Two letters never claim the same key, as a key has one first level.
//
// Every other key goes by its place, the XKB name of its key on a US keyboard (AE11 for the
// key right of 0), so the key right of 0 types what the layout has there, ß on German. A place
// that a letter claimed is not free: the key of that place takes the place that letter left
// instead, and if another letter claimed that one too, the place that letter left, and so on
// until a place is free. Each step goes from a claimed place to the US place of the letter that
// claimed it, and no two letters share a US place, so two such chains never meet and none comes
// back on itself: each letter that moved leaves one place, each key displaced takes one, and the
// 48 keys reach the 48 places one to one. On Dvorak the comma key, whose place W took, goes
// where W's was (AD02), which is where Dvorak has its comma.
void ResolveCharacterKeys(const KeymapLookup& keymap,
                          std::array<KeyCode, std::size(kRows)>& resolved) {
  std::array<KeyCode, std::size(kRows)> place{};
  std::array<bool, 256> isCharacterKey{};
  for (std::size_t index = 0; index < std::size(kRows); ++index) {
    if (!IsCharacterRow(kRows[index])) continue;
    place[index] = KeycodeOfName(keymap, kRows[index].xkbName);
    isCharacterKey[place[index]] = place[index] != 0;
  }
  // A layout may name its letters in either case at their first level.
  std::array<KeySym, 256> lowered{};
  for (std::size_t keycode = 1; keycode < lowered.size(); ++keycode) {
    if (!isCharacterKey[keycode]) continue;
    KeySym upper = NoSymbol;
    XConvertCase(keymap.firstLevel[keycode], &lowered[keycode], &upper);
  }
  constexpr int kUnclaimed = -1;
  std::array<int, 256> claimedBy{};
  claimedBy.fill(kUnclaimed);
  for (std::size_t index = 0; index < std::size(kRows); ++index) {
    if (kRows[index].foundBy != FoundBy::Letter) continue;
    KeyCode holder = 0;
    int holders = 0;
    for (std::size_t keycode = 1; keycode < lowered.size(); ++keycode) {
      if (isCharacterKey[keycode] && lowered[keycode] == kRows[index].keysym) {
        holder = static_cast<KeyCode>(keycode);
        ++holders;
      }
    }
    if (holders != 1) continue;
    claimedBy[holder] = static_cast<int>(index);
    resolved[index] = holder;
  }
  for (std::size_t index = 0; index < std::size(kRows); ++index) {
    if (!IsCharacterRow(kRows[index]) || resolved[index] != 0) continue;
    KeyCode keycode = place[index];
    // Never longer than the 48 steps a chain could have; the bound only guards the loop.
    for (std::size_t step = 0; step < kCharacterKeyCount && keycode != 0; ++step) {
      const int letter = claimedBy[keycode];
      if (letter == kUnclaimed) break;
      keycode = place[static_cast<std::size_t>(letter)];
    }
    resolved[index] = keycode != 0 && claimedBy[keycode] == kUnclaimed ? keycode : 0;
  }
}

}  // namespace

X11Keycodes X11Keycodes::Resolve(const X11KeyboardReading& keyboard) {
  const KeymapLookup keymap = LookUp(keyboard);
  std::array<KeyCode, std::size(kRows)> resolved{};
  ResolveCharacterKeys(keymap, resolved);
  std::array<bool, 256> isCharacterKey{};
  for (std::size_t index = 0; index < std::size(kRows); ++index) {
    if (IsCharacterRow(kRows[index])) isCharacterKey[resolved[index]] = resolved[index] != 0;
  }
  X11Keycodes keycodes;
  for (std::size_t index = 0; index < std::size(kRows); ++index) {
    const X11KeyRow& row = kRows[index];
    KeyCode keycode = resolved[index];
    if (!IsCharacterRow(row)) {
      // A keysym that the layout has on one of the character keys is left to that key, so the 48
      // stay one to one; the row takes the key of its own name instead.
      if (KeyCode found = FirstKeycodeOf(keymap.byKeysym, row.keysym);
          found != 0 && !isCharacterKey[found]) {
        keycode = found;
      } else if (KeyCode named = KeycodeOfName(keymap, row.xkbName);
                 named != 0 && !isCharacterKey[named]) {
        keycode = named;
      }
    }
    if (row.match != KeyFlagMatch::Extended) keycodes.plain_[row.virtualKey] = keycode;
    if (row.match != KeyFlagMatch::Plain) keycodes.extended_[row.virtualKey] = keycode;
  }
  return keycodes;
}
