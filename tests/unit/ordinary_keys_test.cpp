#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "keys/key_map.h"
#include "tests/unit/keyboard_fixture.h"

namespace {

// What a physical US PC keyboard sends for each key, written out here from the hardware's point
// of view rather than taken from the key map: virtual key, set-1 scan code, extended or not.
struct ExpectedTap {
  const char* control;
  KeyByte virtualKey;
  KeyByte scanCode;
  bool extended;
};

// clang-format off
const ExpectedTap kSingleKeys[] = {
  {"Button75", 0x1B, 0x01, false}, {"Button2", 0x70, 0x3B, false}, {"Button3", 0x71, 0x3C, false},
  {"Button4", 0x72, 0x3D, false}, {"Button5", 0x73, 0x3E, false}, {"Button6", 0x74, 0x3F, false},
  {"Button7", 0x75, 0x40, false}, {"Button8", 0x76, 0x41, false}, {"Button9", 0x77, 0x42, false},
  {"Button10", 0x78, 0x43, false}, {"Button11", 0x79, 0x44, false}, {"Button12", 0x7A, 0x57, false},
  {"Button13", 0x7B, 0x58, false}, {"Button14", 0x2C, 0x37, true}, {"Button16", 0x13, 0x45, false},
  {"Button17", 0xC0, 0x29, false}, {"Button18", 0x31, 0x02, false}, {"Button19", 0x32, 0x03, false},
  {"Button20", 0x33, 0x04, false}, {"Button21", 0x34, 0x05, false}, {"Button22", 0x35, 0x06, false},
  {"Button23", 0x36, 0x07, false}, {"Button24", 0x37, 0x08, false}, {"Button25", 0x38, 0x09, false},
  {"Button26", 0x39, 0x0A, false}, {"Button27", 0x30, 0x0B, false}, {"Button28", 0xBD, 0x0C, false},
  {"Button29", 0xBB, 0x0D, false}, {"Button30", 0x08, 0x0E, false}, {"Button38", 0x09, 0x0F, false},
  {"Button39", 0x51, 0x10, false}, {"Button40", 0x57, 0x11, false}, {"Button41", 0x45, 0x12, false},
  {"Button42", 0x52, 0x13, false}, {"Button43", 0x54, 0x14, false}, {"Button44", 0x59, 0x15, false},
  {"Button45", 0x55, 0x16, false}, {"Button46", 0x49, 0x17, false}, {"Button47", 0x4F, 0x18, false},
  {"Button48", 0x50, 0x19, false}, {"Button49", 0xDB, 0x1A, false}, {"Button50", 0xDD, 0x1B, false},
  {"Button51", 0xDC, 0x2B, false}, {"Button60", 0x41, 0x1E, false}, {"Button61", 0x53, 0x1F, false},
  {"Button62", 0x44, 0x20, false}, {"Button63", 0x46, 0x21, false}, {"Button64", 0x47, 0x22, false},
  {"Button65", 0x48, 0x23, false}, {"Button66", 0x4A, 0x24, false}, {"Button67", 0x4B, 0x25, false},
  {"Button68", 0x4C, 0x26, false}, {"Button69", 0xBA, 0x27, false}, {"Button70", 0xDE, 0x28, false},
  {"Button71", 0x0D, 0x1C, false}, {"Button76", 0x5A, 0x2C, false}, {"Button77", 0x58, 0x2D, false},
  {"Button78", 0x43, 0x2E, false}, {"Button79", 0x56, 0x2F, false}, {"Button80", 0x42, 0x30, false},
  {"Button81", 0x4E, 0x31, false}, {"Button82", 0x4D, 0x32, false}, {"Button83", 0xBC, 0x33, false},
  {"Button84", 0xBE, 0x34, false}, {"Button85", 0xBF, 0x35, false}, {"Button95", 0x20, 0x39, false},
  {"SpeedButton1", 0x5B, 0x5B, true}, {"SpeedButton2", 0x5C, 0x5C, true},
  {"SpeedButton3", 0x5D, 0x5D, true},
  {"Button31", 0x2D, 0x52, true}, {"Button32", 0x24, 0x47, true}, {"Button33", 0x21, 0x49, true},
  {"Button52", 0x2E, 0x53, true}, {"Button53", 0x23, 0x4F, true}, {"Button54", 0x22, 0x51, true},
  {"SpeedButton4", 0x26, 0x48, true}, {"SpeedButton5", 0x25, 0x4B, true},
  {"SpeedButton6", 0x28, 0x50, true}, {"SpeedButton7", 0x27, 0x4D, true},
  {"Button35", 0x6F, 0x35, true}, {"Button36", 0x6A, 0x37, false}, {"Button37", 0x6D, 0x4A, false},
  {"Button58", 0x6B, 0x4E, false}, {"Button91", 0x0D, 0x1C, true},
};

// The keypad's dual keys: with Num Lock on, then with it off. Neither half is extended.
struct ExpectedDualTap {
  const char* control;
  KeyByte numericKey;
  KeyByte navigationKey;
  KeyByte scanCode;
};

const ExpectedDualTap kDualKeys[] = {
  {"Button55", 0x67, 0x24, 0x47}, {"Button56", 0x68, 0x26, 0x48}, {"Button57", 0x69, 0x21, 0x49},
  {"Button72", 0x64, 0x25, 0x4B}, {"Button73", 0x65, 0x0C, 0x4C}, {"Button74", 0x66, 0x27, 0x4D},
  {"Button88", 0x61, 0x23, 0x4F}, {"Button89", 0x62, 0x28, 0x50}, {"Button90", 0x63, 0x22, 0x51},
  {"Button103", 0x60, 0x2D, 0x52}, {"Button104", 0x6E, 0x2E, 0x53},
};
// clang-format on

constexpr int kNumLock = 0x90;

TEST_F(KeyboardTest, EverySingleKeySendsItsPressAndReleaseAndReadsNothing) {
  Start();
  for (const ExpectedTap& key : kSingleKeys) {
    SCOPED_TRACE(key.control);
    keyboard().ClearLogs();
    ScanCode = 0xEE;
    Click(key.control);
    EXPECT_EQ(Events(), Tap(key.virtualKey, key.scanCode, key.extended));
    EXPECT_TRUE(keyboard().Reads().empty());
    EXPECT_EQ(ScanCode, key.scanCode);
  }
  EXPECT_FALSE(keyboard().AnyInjectedKeyHeld());
}

TEST_F(KeyboardTest, DualKeysFollowNumLockWithTwoSeparateReads) {
  Start();
  for (const ExpectedDualTap& key : kDualKeys) {
    SCOPED_TRACE(key.control);
    keyboard().SetLock(kNumLock, true);
    keyboard().ClearLogs();
    Click(key.control);
    EXPECT_EQ(Events(), Tap(key.numericKey, key.scanCode));
    EXPECT_EQ(keyboard().Reads(), (std::vector<int>{kNumLock, kNumLock}));
    EXPECT_EQ(ScanCode, key.scanCode);

    keyboard().SetLock(kNumLock, false);
    keyboard().ClearLogs();
    Click(key.control);
    EXPECT_EQ(Events(), Tap(key.navigationKey, key.scanCode));
    EXPECT_EQ(keyboard().Reads(), (std::vector<int>{kNumLock, kNumLock}));
  }
}

// Windows and Wine answer 0 for the keypad digits; the PC keyboard's codes go out instead.
TEST_F(KeyboardTest, KeypadDigitsTheSystemMapsToZeroCarryTheirPcScanCodes) {
  Start();
  keyboard().SetLock(kNumLock, true);
  for (KeyByte digit = 0x60; digit <= 0x69; ++digit) keyboard().OverrideMapping(digit, 0);
  const std::pair<const char*, std::vector<KeyEvent>> clicks[] = {
      {"Button103", Tap(0x60, 0x52)}, {"Button88", Tap(0x61, 0x4F)}, {"Button89", Tap(0x62, 0x50)},
      {"Button90", Tap(0x63, 0x51)},  {"Button72", Tap(0x64, 0x4B)}, {"Button73", Tap(0x65, 0x4C)},
      {"Button74", Tap(0x66, 0x4D)},  {"Button55", Tap(0x67, 0x47)}, {"Button56", Tap(0x68, 0x48)},
      {"Button57", Tap(0x69, 0x49)},
  };
  for (const auto& [control, expected] : clicks) {
    SCOPED_TRACE(control);
    keyboard().ClearLogs();
    Click(control);
    EXPECT_EQ(Events(), expected);
  }
}

// Print Screen goes out as the PC keyboard sends it, E0 37, whatever the system maps it to
// (Windows 0x54, Wine 0x37 without the flag).
TEST_F(KeyboardTest, PrintScreenIsE037WhateverTheSystemMapsItTo) {
  Start();
  for (unsigned mapped : {0x54u, 0x37u, 0u}) {
    keyboard().OverrideMapping(0x2C, mapped);
    keyboard().ClearLogs();
    Click("Button14");
    EXPECT_EQ(Events(), (std::vector<KeyEvent>{{0x2C, 0x37, 1, 0}, {0x2C, 0x37, 3, 0}}));
  }
}

TEST_F(KeyboardTest, DualKeysSendNothingWhileNumLockIsHeld) {
  Start();
  keyboard().HoldPhysically(kNumLock);
  for (bool on : {false, true}) {
    keyboard().SetLock(kNumLock, on);
    for (const ExpectedDualTap& key : kDualKeys) {
      SCOPED_TRACE(key.control);
      keyboard().ClearLogs();
      ScanCode = 0xEE;
      Click(key.control);
      EXPECT_TRUE(Events().empty());
      EXPECT_EQ(keyboard().Reads().size(), 2u);
      EXPECT_EQ(ScanCode, 0xEE);
    }
  }
}

// A receiver that sees a later read of the lock must see the state the first tap left: the
// second read comes after the first tap, not before it.
class TogglingNumLock : public SimulatedKeyboard {
 public:
  KeyState GetKeyState(int key) override {
    KeyState state = SimulatedKeyboard::GetKeyState(key);
    if (key == kNumLock) SetLock(kNumLock, !LockOn(kNumLock));
    return state;
  }
};

TEST(DualKeyRule, ReadsTheStateAgainAfterTheNumericTap) {
  TogglingNumLock keyboard;
  keyboard.SetLock(kNumLock, true);
  ClickOrdinaryKey(keyboard, OrdinaryKeyOf("Button55"));
  // On at the first read, off at the second: both halves go out, numeric first.
  std::vector<KeyEvent> expected = Tap(0x67, 0x47);
  for (const KeyEvent& event : Tap(0x24, 0x47)) expected.push_back(event);
  EXPECT_EQ(keyboard.Events(), expected);
}

// Read while the test program starts, before any test can have sent a key.
const KeyByte kScanCodeAtStart = ScanCode;

TEST(TapKey, ScanCodeIsZeroUntilAKeyIsMapped) {
  EXPECT_EQ(kScanCodeAtStart, 0);
}

TEST(TapKey, KeepsOnlyTheLowByteOfTheMappingAndSendsThePcCodeForZero) {
  SimulatedKeyboard keyboard;
  keyboard.OverrideMapping(0x41, 0xE11E);
  TapKey(keyboard, 0x41);
  EXPECT_EQ(keyboard.Events(), Tap(0x41, 0x1E));
  EXPECT_EQ(ScanCode, 0x1E);

  keyboard.ClearLogs();
  keyboard.OverrideMapping(0x41, 0);
  TapKey(keyboard, 0x41);
  EXPECT_EQ(keyboard.Events(), Tap(0x41, 0x1E));
}

// Each event takes its scan code from ScanCode as it stands at that call, so whatever changes
// ScanCode while the press is taken in shows in the release. Through a click, for a single key,
// a dual keypad key and a lock key alike.
TEST_F(KeyboardTest, TheReleaseReadsTheScanCodeAgainAfterThePress) {
  const std::pair<const char*, KeyByte> keys[] = {
      {"Button60", 0x41}, {"Button55", 0x24}, {"Button15", 0x91}};
  Start();
  keyboard().afterEachEvent = [&](const KeyEvent& event) {
    if ((event.flags & kKeyEventKeyUp) == 0) ScanCode = 0x6C;
  };
  for (auto [control, virtualKey] : keys) {
    SCOPED_TRACE(control);
    keyboard().ClearLogs();
    Click(control);
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0].virtualKey, virtualKey);
    EXPECT_EQ(Events()[1], Release(virtualKey, 0x6C));
  }
}

// Driven from the window's side: every key a user can click, bar the three lock keys and the six
// toggles, sends what the hardware tables above say (a dual key with Num Lock off), and every row
// of those tables is a key of the window.
TEST_F(KeyboardTest, EveryOrdinaryKeyOfTheWindowSendsWhatTheHardwareTablesSay) {
  std::map<std::string, std::vector<KeyEvent>> expected;
  for (const ExpectedTap& key : kSingleKeys) {
    expected[key.control] = Tap(key.virtualKey, key.scanCode, key.extended);
  }
  for (const ExpectedDualTap& key : kDualKeys) {
    expected[key.control] = Tap(key.navigationKey, key.scanCode);
  }
  const std::set<std::string> notOrdinary = {"Button15", "Button34", "Button59", "LeftShift",
                                             "Rshift",   "Lctrl",    "Lalt",     "Ralt",
                                             "Rctrl",    "Button87"};
  Start();
  std::set<std::string> clicked;
  for (const ControlRef& control : copy.form->Controls()) {
    const std::string name(ControlOf(control).Name());
    if (!IsClickable(control) || notOrdinary.contains(name)) continue;
    SCOPED_TRACE(name);
    ASSERT_TRUE(expected.contains(name)) << "a key the hardware tables leave out";
    keyboard().ClearLogs();
    Click(name);
    EXPECT_EQ(Events(), expected[name]);
    clicked.insert(name);
  }
  EXPECT_EQ(clicked.size(), 95u);
  EXPECT_EQ(clicked.size(), expected.size());
}

}  // namespace
