#include "keys/lock_keys.h"

void ToggleLockKey(InputServices& input, KeyByte virtualKey, Extended extended, TShape& lamp) {
  const bool held = input.GetKeyState(virtualKey) != 0 && input.GetKeyState(virtualKey) != 1;
  if (!held) TapKey(input, virtualKey, extended);
  ShowLockState(input, virtualKey, lamp);
}

void ShowLockState(InputServices& input, KeyByte virtualKey, TShape& lamp) {
  if (input.GetKeyState(virtualKey) == 1) lamp.SetBrushColor(clLime);
  if (input.GetKeyState(virtualKey) == 0) lamp.SetBrushColor(clWhite);
}
