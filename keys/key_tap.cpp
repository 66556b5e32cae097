#include "keys/key_tap.h"

#include "keys/pc_scan_codes.h"

KeyByte ScanCode = 0;

KeyByte ScanCodeOf(InputServices& input, KeyByte virtualKey) {
  const auto mapped =
      static_cast<KeyByte>(input.MapVirtualKeyA(virtualKey, kMapVirtualKeyToScanCode));
  return mapped != 0 ? mapped : PcScanCode(virtualKey);
}

void TapKey(InputServices& input, KeyByte virtualKey, Extended extended, KeyByte ownScanCode) {
  const KeyFlags extendedFlag = extended == Extended::Yes ? kKeyEventExtendedKey : 0;
  ScanCode = ownScanCode != 0 ? ownScanCode : ScanCodeOf(input, virtualKey);
  input.keybd_event(virtualKey, ScanCode, kKeyEventPress | extendedFlag, 0);
  input.keybd_event(virtualKey, ScanCode, kKeyEventKeyUp | extendedFlag, 0);
}
