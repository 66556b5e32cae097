#pragma once

#include <array>

#include "keys/virtual_keys.h"
#include "toolkit/input_services.h"
#include "toolkit/widgets.h"

// Every key a toggle can hold, in the order they go down when several are held: the two Shift
// toggles hold Shift, the Ctrl toggles Left Ctrl, the Alt toggles Alt.
inline constexpr std::array<KeyByte, 3> kKeysTheTogglesHold{vk::Shift, vk::LControl, vk::Menu};

// One press, or one release, of a modifier through ScanCode: the key stays held between them.
void PressKey(InputServices& input, KeyByte virtualKey);
void ReleaseKey(InputServices& input, KeyByte virtualKey);

// A click on a Ctrl or Alt toggle, which has just flipped Down: the legend goes bold or plain
// first, then the key goes down or up. The two toggles of a pair hold one key, so the key-up waits
// until neither is down: sent while the other still shows down, it would let go of a key the
// keyboard claims to hold.
void ClickCtrlAltToggle(InputServices& input, TSpeedButton& toggle, const TSpeedButton& other,
                        KeyByte virtualKey);
// A click on a Shift toggle: only the key event, under the same rule for the pair; the legend
// update that follows sets its style.
void ClickShiftToggle(InputServices& input, const TSpeedButton& toggle, const TSpeedButton& other,
                      KeyByte virtualKey);

// Key-ups for Alt, Shift and Left Ctrl, in that order, each with its own scan code and without
// touching ScanCode: every key a toggle can hold is among them, so nothing stays held.
void ReleaseModifiersOnClose(InputServices& input);
