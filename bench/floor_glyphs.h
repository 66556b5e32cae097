#pragma once

// What the start-up floors draw: the keyboard's legends, line by line, so a floor pays for the
// same glyphs' first rendering as the keyboard does.
// clang-format off
inline const char* const kFloorLines[] = {
  "esc F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 psc slk brk",
  "` 1 2 3 4 5 6 7 8 9 0 - = bksp ins hm pup nlk / * -",
  "tab q w e r t y u i o p [ ] \\ del end pdn 7 8 9 +",
  "lock a s d f g h j k l ; ' ent 4 5 6",
  "shift z x c v b n m , . / shift 1 2 3 ent",
  "ctrl alt alt ctrl 0 . Num Caps Scroll lumet V1.0",
};
// clang-format on
