#pragma once

#include "toolkit/input_services.h"

// Windows virtual-key codes, under namespaced names because <windows.h> defines VK_* as macros.
// Letters and digits have no Windows names: their code is the ASCII of the upper-case letter or
// the digit, so `vk::Letter('E')` and `vk::Digit('1')`.
namespace vk {

inline constexpr KeyByte Letter(char upper) {
  return static_cast<KeyByte>(upper);
}
inline constexpr KeyByte Digit(char digit) {
  return static_cast<KeyByte>(digit);
}

inline constexpr KeyByte Back = 0x08;
inline constexpr KeyByte Tab = 0x09;
inline constexpr KeyByte Clear = 0x0C;
inline constexpr KeyByte Return = 0x0D;
inline constexpr KeyByte Shift = 0x10;
inline constexpr KeyByte Menu = 0x12;
inline constexpr KeyByte Pause = 0x13;
inline constexpr KeyByte Capital = 0x14;
inline constexpr KeyByte Escape = 0x1B;
inline constexpr KeyByte Space = 0x20;
inline constexpr KeyByte Prior = 0x21;
inline constexpr KeyByte Next = 0x22;
inline constexpr KeyByte End = 0x23;
inline constexpr KeyByte Home = 0x24;
inline constexpr KeyByte Left = 0x25;
inline constexpr KeyByte Up = 0x26;
inline constexpr KeyByte Right = 0x27;
inline constexpr KeyByte Down = 0x28;
inline constexpr KeyByte Snapshot = 0x2C;
inline constexpr KeyByte Insert = 0x2D;
inline constexpr KeyByte Delete = 0x2E;
inline constexpr KeyByte LWin = 0x5B;
inline constexpr KeyByte RWin = 0x5C;
inline constexpr KeyByte Apps = 0x5D;
inline constexpr KeyByte Numpad0 = 0x60;
inline constexpr KeyByte Numpad1 = 0x61;
inline constexpr KeyByte Numpad2 = 0x62;
inline constexpr KeyByte Numpad3 = 0x63;
inline constexpr KeyByte Numpad4 = 0x64;
inline constexpr KeyByte Numpad5 = 0x65;
inline constexpr KeyByte Numpad6 = 0x66;
inline constexpr KeyByte Numpad7 = 0x67;
inline constexpr KeyByte Numpad8 = 0x68;
inline constexpr KeyByte Numpad9 = 0x69;
inline constexpr KeyByte Multiply = 0x6A;
inline constexpr KeyByte Add = 0x6B;
inline constexpr KeyByte Subtract = 0x6D;
inline constexpr KeyByte Decimal = 0x6E;
inline constexpr KeyByte Divide = 0x6F;
inline constexpr KeyByte F1 = 0x70;
inline constexpr KeyByte F2 = 0x71;
inline constexpr KeyByte F3 = 0x72;
inline constexpr KeyByte F4 = 0x73;
inline constexpr KeyByte F5 = 0x74;
inline constexpr KeyByte F6 = 0x75;
inline constexpr KeyByte F7 = 0x76;
inline constexpr KeyByte F8 = 0x77;
inline constexpr KeyByte F9 = 0x78;
inline constexpr KeyByte F10 = 0x79;
inline constexpr KeyByte F11 = 0x7A;
inline constexpr KeyByte F12 = 0x7B;
inline constexpr KeyByte NumLock = 0x90;
inline constexpr KeyByte Scroll = 0x91;
inline constexpr KeyByte LControl = 0xA2;
inline constexpr KeyByte Oem1 = 0xBA;       // ; :
inline constexpr KeyByte OemPlus = 0xBB;    // = +
inline constexpr KeyByte OemComma = 0xBC;   // , <
inline constexpr KeyByte OemMinus = 0xBD;   // - _
inline constexpr KeyByte OemPeriod = 0xBE;  // . >
inline constexpr KeyByte Oem2 = 0xBF;       // / ?
inline constexpr KeyByte Oem3 = 0xC0;       // ` ~
inline constexpr KeyByte Oem4 = 0xDB;       // [ {
inline constexpr KeyByte Oem5 = 0xDC;       // \ |
inline constexpr KeyByte Oem6 = 0xDD;       // ] }
inline constexpr KeyByte Oem7 = 0xDE;       // ' "

}  // namespace vk
