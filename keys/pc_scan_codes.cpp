#include "keys/pc_scan_codes.h"

#include <array>

#include "keys/virtual_keys.h"

namespace {

struct ScanCodeRow {
  KeyByte virtualKey;
  KeyByte scanCode;
};

// clang-format off
constexpr ScanCodeRow kScanCodes[] = {
  // virtual key, set-1 make code
  {vk::Escape, 0x01},
  {vk::Digit('1'), 0x02},
  {vk::Digit('2'), 0x03},
  {vk::Digit('3'), 0x04},
  {vk::Digit('4'), 0x05},
  {vk::Digit('5'), 0x06},
  {vk::Digit('6'), 0x07},
  {vk::Digit('7'), 0x08},
  {vk::Digit('8'), 0x09},
  {vk::Digit('9'), 0x0A},
  {vk::Digit('0'), 0x0B},
  {vk::OemMinus, 0x0C},
  {vk::OemPlus, 0x0D},
  {vk::Back, 0x0E},
  {vk::Tab, 0x0F},
  {vk::Letter('Q'), 0x10},
  {vk::Letter('W'), 0x11},
  {vk::Letter('E'), 0x12},
  {vk::Letter('R'), 0x13},
  {vk::Letter('T'), 0x14},
  {vk::Letter('Y'), 0x15},
  {vk::Letter('U'), 0x16},
  {vk::Letter('I'), 0x17},
  {vk::Letter('O'), 0x18},
  {vk::Letter('P'), 0x19},
  {vk::Oem4, 0x1A},
  {vk::Oem6, 0x1B},
  {vk::Return, 0x1C},
  {vk::LControl, 0x1D},
  {vk::Letter('A'), 0x1E},
  {vk::Letter('S'), 0x1F},
  {vk::Letter('D'), 0x20},
  {vk::Letter('F'), 0x21},
  {vk::Letter('G'), 0x22},
  {vk::Letter('H'), 0x23},
  {vk::Letter('J'), 0x24},
  {vk::Letter('K'), 0x25},
  {vk::Letter('L'), 0x26},
  {vk::Oem1, 0x27},
  {vk::Oem7, 0x28},
  {vk::Oem3, 0x29},
  {vk::Shift, 0x2A},
  {vk::Oem5, 0x2B},
  {vk::Letter('Z'), 0x2C},
  {vk::Letter('X'), 0x2D},
  {vk::Letter('C'), 0x2E},
  {vk::Letter('V'), 0x2F},
  {vk::Letter('B'), 0x30},
  {vk::Letter('N'), 0x31},
  {vk::Letter('M'), 0x32},
  {vk::OemComma, 0x33},
  {vk::OemPeriod, 0x34},
  {vk::Oem2, 0x35},
  {vk::Divide, 0x35},
  {vk::Multiply, 0x37},
  {vk::Menu, 0x38},
  {vk::Space, 0x39},
  {vk::Capital, 0x3A},
  {vk::F1, 0x3B},
  {vk::F2, 0x3C},
  {vk::F3, 0x3D},
  {vk::F4, 0x3E},
  {vk::F5, 0x3F},
  {vk::F6, 0x40},
  {vk::F7, 0x41},
  {vk::F8, 0x42},
  {vk::F9, 0x43},
  {vk::F10, 0x44},
  {vk::NumLock, 0x45},
  {vk::Pause, 0x45},
  {vk::Scroll, 0x46},
  {vk::Home, 0x47},
  {vk::Numpad7, 0x47},
  {vk::Up, 0x48},
  {vk::Numpad8, 0x48},
  {vk::Prior, 0x49},
  {vk::Numpad9, 0x49},
  {vk::Subtract, 0x4A},
  {vk::Left, 0x4B},
  {vk::Numpad4, 0x4B},
  {vk::Clear, 0x4C},
  {vk::Numpad5, 0x4C},
  {vk::Right, 0x4D},
  {vk::Numpad6, 0x4D},
  {vk::Add, 0x4E},
  {vk::End, 0x4F},
  {vk::Numpad1, 0x4F},
  {vk::Down, 0x50},
  {vk::Numpad2, 0x50},
  {vk::Next, 0x51},
  {vk::Numpad3, 0x51},
  {vk::Insert, 0x52},
  {vk::Numpad0, 0x52},
  {vk::Delete, 0x53},
  {vk::Decimal, 0x53},
  {vk::Snapshot, 0x54},
  {vk::F11, 0x57},
  {vk::F12, 0x58},
  {vk::LWin, 0x5B},
  {vk::RWin, 0x5C},
  {vk::Apps, 0x5D},
};
// clang-format on

// Indexed by virtual key, so a mapping on the click path is one load.
constexpr std::array<KeyByte, 256> BuildIndex() {
  std::array<KeyByte, 256> index{};
  for (const ScanCodeRow& row : kScanCodes) index[row.virtualKey] = row.scanCode;
  return index;
}

constexpr std::array<KeyByte, 256> kIndex = BuildIndex();

}  // namespace

KeyByte PcScanCode(KeyByte virtualKey) {
  return kIndex[virtualKey];
}
