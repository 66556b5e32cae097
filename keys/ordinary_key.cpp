#include "keys/ordinary_key.h"

#include "keys/virtual_keys.h"

void ClickOrdinaryKey(InputServices& input, const OrdinaryKey& key) {
  if (!key.IsDual()) {
    TapKey(input, key.key, key.extended, key.ownScanCode);
    return;
  }
  if (input.GetKeyState(vk::NumLock) == 1) TapKey(input, key.key);
  if (input.GetKeyState(vk::NumLock) == 0) TapKey(input, key.navigation);
}
