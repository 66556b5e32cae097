#include "keys/key_tap.h"

KeyByte ScanCode = 0;

void TapKey(InputServices& input, KeyByte virtualKey, Extended extended) {
  const KeyFlags extendedFlag = extended == Extended::Yes ? kKeyEventExtendedKey : 0;
  ScanCode = static_cast<KeyByte>(input.MapVirtualKeyA(virtualKey, kMapVirtualKeyToScanCode));
  input.keybd_event(virtualKey, ScanCode, kKeyEventPress | extendedFlag, 0);
  input.keybd_event(virtualKey, ScanCode, kKeyEventKeyUp | extendedFlag, 0);
}
