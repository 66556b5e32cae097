#pragma once

#include <iterator>
#include <stdexcept>
#include <string_view>

#include "keys/ordinary_key.h"
#include "keys/virtual_keys.h"

// The 95 ordinary keys, one row per control: which virtual key a click sends.

// clang-format off
inline constexpr OrdinaryKey kOrdinaryKeys[] = {
  // control, virtual key, extended-key flag, navigation key with Num Lock off, own scan code
  // Function row.
  {"Button75", vk::Escape},
  {"Button2", vk::F1},
  {"Button3", vk::F2},
  {"Button4", vk::F3},
  {"Button5", vk::F4},
  {"Button6", vk::F5},
  {"Button7", vk::F6},
  {"Button8", vk::F7},
  {"Button9", vk::F8},
  {"Button10", vk::F9},
  {"Button11", vk::F10},
  {"Button12", vk::F11},
  {"Button13", vk::F12},
  // Print Screen is E0 37 on a PC keyboard. Windows maps it to 0x54, the code Alt+Print Screen
  // (SysRq) sends, and Wine to 0x37 without the flag, which is keypad *.
  {"Button14", vk::Snapshot, Extended::Yes, 0, 0x37},
  {"Button16", vk::Pause},
  // Digit row.
  {"Button17", vk::Oem3},
  {"Button18", vk::Digit('1')},
  {"Button19", vk::Digit('2')},
  {"Button20", vk::Digit('3')},
  {"Button21", vk::Digit('4')},
  {"Button22", vk::Digit('5')},
  {"Button23", vk::Digit('6')},
  {"Button24", vk::Digit('7')},
  {"Button25", vk::Digit('8')},
  {"Button26", vk::Digit('9')},
  {"Button27", vk::Digit('0')},
  {"Button28", vk::OemMinus},
  {"Button29", vk::OemPlus},
  {"Button30", vk::Back},
  // Top letter row.
  {"Button38", vk::Tab},
  {"Button39", vk::Letter('Q')},
  {"Button40", vk::Letter('W')},
  {"Button41", vk::Letter('E')},
  {"Button42", vk::Letter('R')},
  {"Button43", vk::Letter('T')},
  {"Button44", vk::Letter('Y')},
  {"Button45", vk::Letter('U')},
  {"Button46", vk::Letter('I')},
  {"Button47", vk::Letter('O')},
  {"Button48", vk::Letter('P')},
  {"Button49", vk::Oem4},
  {"Button50", vk::Oem6},
  {"Button51", vk::Oem5},
  // Home row.
  {"Button60", vk::Letter('A')},
  {"Button61", vk::Letter('S')},
  {"Button62", vk::Letter('D')},
  {"Button63", vk::Letter('F')},
  {"Button64", vk::Letter('G')},
  {"Button65", vk::Letter('H')},
  {"Button66", vk::Letter('J')},
  {"Button67", vk::Letter('K')},
  {"Button68", vk::Letter('L')},
  {"Button69", vk::Oem1},
  {"Button70", vk::Oem7},
  {"Button71", vk::Return},
  // Bottom letter row.
  {"Button76", vk::Letter('Z')},
  {"Button77", vk::Letter('X')},
  {"Button78", vk::Letter('C')},
  {"Button79", vk::Letter('V')},
  {"Button80", vk::Letter('B')},
  {"Button81", vk::Letter('N')},
  {"Button82", vk::Letter('M')},
  {"Button83", vk::OemComma},
  {"Button84", vk::OemPeriod},
  {"Button85", vk::Oem2},
  // Space row.
  {"SpeedButton1", vk::LWin, Extended::Yes},
  {"Button95", vk::Space},
  {"SpeedButton2", vk::RWin, Extended::Yes},
  {"SpeedButton3", vk::Apps, Extended::Yes},
  // Editing block and arrows.
  {"Button31", vk::Insert, Extended::Yes},
  {"Button32", vk::Home, Extended::Yes},
  {"Button33", vk::Prior, Extended::Yes},
  {"Button52", vk::Delete, Extended::Yes},
  {"Button53", vk::End, Extended::Yes},
  {"Button54", vk::Next, Extended::Yes},
  {"SpeedButton4", vk::Up, Extended::Yes},
  {"SpeedButton5", vk::Left, Extended::Yes},
  {"SpeedButton6", vk::Down, Extended::Yes},
  {"SpeedButton7", vk::Right, Extended::Yes},
  // Keypad, single keys. Its Enter is VK_RETURN made distinct by the extended flag.
  {"Button35", vk::Divide, Extended::Yes},
  {"Button36", vk::Multiply},
  {"Button37", vk::Subtract},
  {"Button58", vk::Add},
  {"Button91", vk::Return, Extended::Yes},
  // Keypad, dual keys: numeric key, then the navigation key sent with Num Lock off. Keypad 5
  // sends VK_CLEAR then, as the physical key does.
  {"Button55", vk::Numpad7, Extended::No, vk::Home},
  {"Button56", vk::Numpad8, Extended::No, vk::Up},
  {"Button57", vk::Numpad9, Extended::No, vk::Prior},
  {"Button72", vk::Numpad4, Extended::No, vk::Left},
  {"Button73", vk::Numpad5, Extended::No, vk::Clear},
  {"Button74", vk::Numpad6, Extended::No, vk::Right},
  {"Button88", vk::Numpad1, Extended::No, vk::End},
  {"Button89", vk::Numpad2, Extended::No, vk::Down},
  {"Button90", vk::Numpad3, Extended::No, vk::Next},
  {"Button103", vk::Numpad0, Extended::No, vk::Insert},
  {"Button104", vk::Decimal, Extended::No, vk::Delete},
};
// clang-format on
static_assert(std::size(kOrdinaryKeys) == 95);

// Resolved while compiling, so a click never searches the map; a name not in it fails the build.
consteval const OrdinaryKey& OrdinaryKeyOf(std::string_view control) {
  for (const OrdinaryKey& key : kOrdinaryKeys) {
    if (key.control == control) return key;
  }
  throw std::invalid_argument("not an ordinary key control");
}
