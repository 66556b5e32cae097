#include <gtest/gtest.h>

#include "tests/unit/keyboard_fixture.h"

namespace {

struct LockKey {
  const char* control;
  const char* lamp;
  int virtualKey;
  KeyByte scanCode;
  bool extended;
};

const LockKey kLockKeys[] = {
    {"Button59", "Shape2", 0x14, 0x3A, false},  // Caps Lock
    {"Button34", "Shape1", 0x90, 0x45, true},   // Num Lock, E0-prefixed on a PC keyboard
    {"Button15", "Shape3", 0x91, 0x46, false},  // Scroll Lock
};

class LockKeyTest : public KeyboardTest, public testing::WithParamInterface<LockKey> {};

TEST_P(LockKeyTest, TogglesTheLockAndShowsTheStateThatFollows) {
  const LockKey& key = GetParam();
  Start();
  for (bool initiallyOn : {false, true, false}) {
    SCOPED_TRACE(initiallyOn ? "was on" : "was off");
    keyboard().SetLock(static_cast<KeyByte>(key.virtualKey), initiallyOn);
    keyboard().ClearLogs();
    Click(key.control);
    EXPECT_EQ(Events(), Tap(static_cast<KeyByte>(key.virtualKey), key.scanCode, key.extended));
    EXPECT_EQ(keyboard().LockOn(static_cast<KeyByte>(key.virtualKey)), !initiallyOn);
    EXPECT_EQ(copy.Lamp(key.lamp), initiallyOn ? clWhite : clLime);
    // Off first: one read, then the two after the tap. Otherwise a second read rules out a held
    // key.
    std::vector<int> reads(initiallyOn ? 4 : 3, key.virtualKey);
    if (key.virtualKey == 0x14) reads.resize(reads.size() + 4, 0x14);  // the legend update's reads
    EXPECT_EQ(keyboard().Reads(), reads);
  }
}

TEST_P(LockKeyTest, InjectsNothingWhileTheKeyIsHeldAndLeavesTheLamp) {
  const LockKey& key = GetParam();
  Start();
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    keyboard().SetLock(static_cast<KeyByte>(key.virtualKey), on);
    copy.As<TShape>(key.lamp).SetBrushColor(clBlack);
    keyboard().HoldPhysically(static_cast<KeyByte>(key.virtualKey));
    keyboard().ClearLogs();
    ScanCode = 0xEE;
    Click(key.control);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(ScanCode, 0xEE);
    EXPECT_EQ(copy.Lamp(key.lamp), clBlack);
    keyboard().ReleasePhysically(static_cast<KeyByte>(key.virtualKey));
  }
}

INSTANTIATE_TEST_SUITE_P(Locks, LockKeyTest, testing::ValuesIn(kLockKeys),
                         [](const auto& info) { return std::string(info.param.control); });

TEST_F(KeyboardTest, LampsAndCapsLegendsStartAsTheLocksAreWithoutSendingAnything) {
  keyboard().SetLock(0x90, true);
  keyboard().SetLock(0x14, true);
  copy.Start();
  EXPECT_TRUE(keyboard().Events().empty());
  // Two reads per lamp, then the Caps Lock legend update's four.
  EXPECT_EQ(keyboard().Reads(),
            (std::vector<int>{0x90, 0x90, 0x14, 0x14, 0x91, 0x91, 0x14, 0x14, 0x14, 0x14}));
  EXPECT_EQ(copy.Lamp("Shape1"), clLime);
  EXPECT_EQ(copy.Lamp("Shape2"), clLime);
  EXPECT_EQ(copy.Lamp("Shape3"), clWhite);
  // As a click that turned Caps Lock on would leave them.
  EXPECT_EQ(copy.Style("Button59"), FontStyleSet::Bold);
  EXPECT_EQ(copy.Caption("Button41"), "E");
  EXPECT_EQ(copy.Caption("Button18"), "1");
  EXPECT_EQ(copy.Caption("Button16"), "pau");

  // The first click on "nlk" now visibly turns Num Lock off.
  Click("Button34");
  EXPECT_FALSE(keyboard().LockOn(0x90));
  EXPECT_EQ(copy.Lamp("Shape1"), clWhite);
}

TEST_F(KeyboardTest, LampsStartWhiteAndLegendsLowerWhenTheLocksAreOffOrHeld) {
  keyboard().SetLock(0x14, true);
  keyboard().HoldPhysically(0x14);
  copy.Start();
  EXPECT_EQ(copy.Lamp("Shape2"), clWhite);
  EXPECT_EQ(copy.Style("Button59"), FontStyleSet::Plain);
  EXPECT_EQ(copy.Caption("Button41"), "e");
}

// A lock changed outside the program, with toggles already down: what the lamps and legends
// show afterwards.
struct OutsideChange {
  const char* name;
  std::vector<const char*> togglesDown;  // clicked before the change
  bool num, caps, scroll;
  bool capsHeld;  // Caps Lock held on the physical keyboard
  TColor numLamp, capsLamp, scrollLamp;
  FontStyleSet button59, leftShift;
  const char* letter;  // Button41's legend
  const char* pause;   // Button16's legend
  const char* digit;   // Button18's legend, which only Shift changes
};

class LockStateChangeTest : public KeyboardTest,
                            public testing::WithParamInterface<OutsideChange> {};

TEST_P(LockStateChangeTest, LampsAndCapsLegendsFollowAndNothingIsSent) {
  const OutsideChange& change = GetParam();
  Start();
  for (const char* toggle : change.togglesDown) Click(toggle);
  keyboard().SetLock(0x90, change.num);
  keyboard().SetLock(0x14, change.caps);
  keyboard().SetLock(0x91, change.scroll);
  if (change.capsHeld) keyboard().HoldPhysically(0x14);
  for (const char* lamp : {"Shape1", "Shape2", "Shape3"})
    copy.As<TShape>(lamp).SetBrushColor(clBlack);
  keyboard().ClearLogs();
  ScanCode = 0xEE;

  copy.form->LockStateChanged();

  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(ScanCode, 0xEE);
  EXPECT_EQ(copy.Lamp("Shape1"), change.numLamp);
  EXPECT_EQ(copy.Lamp("Shape2"), change.capsLamp);
  EXPECT_EQ(copy.Lamp("Shape3"), change.scrollLamp);
  EXPECT_EQ(copy.Style("Button59"), change.button59);
  EXPECT_EQ(copy.Style("LeftShift"), change.leftShift);
  EXPECT_EQ(copy.Caption("Button41"), change.letter);
  EXPECT_EQ(copy.Caption("Button16"), change.pause);
  EXPECT_EQ(copy.Caption("Button18"), change.digit);
  for (const char* toggle : change.togglesDown) EXPECT_TRUE(copy.As<TSpeedButton>(toggle).Down());
}

constexpr auto B = FontStyleSet::Bold;
constexpr auto P = FontStyleSet::Plain;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Outside, LockStateChangeTest, testing::Values(
    OutsideChange{"AllOff",           {},            false, false, false, false, clWhite, clWhite, clWhite, P, P, "e", "brk", "1"},
    OutsideChange{"CapsOn",           {},            false, true,  false, false, clWhite, clLime,  clWhite, B, P, "E", "pau", "1"},
    OutsideChange{"NumAndScrollOn",   {},            true,  false, true,  false, clLime,  clWhite, clLime,  P, P, "e", "brk", "1"},
    OutsideChange{"CapsOnUnderShift", {"LeftShift"}, false, true,  false, false, clWhite, clLime,  clWhite, B, B, "e", "pau", "!"},
    OutsideChange{"CapsOffUnderShift",{"Rshift"},    false, false, false, false, clWhite, clWhite, clWhite, P, P, "E", "brk", "!"},
    OutsideChange{"CapsHeld",         {},            true,  true,  false, true,  clLime,  clBlack, clWhite, P, P, "e", "brk", "1"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(KeyboardTest, NumLockDecidesWhatTheNextKeypadClickSends) {
  keyboard().SetLock(0x90, true);
  Start();
  Click("Button34");
  keyboard().ClearLogs();
  Click("Button55");
  EXPECT_EQ(Events(), Tap(0x24, 0x47));
}

}  // namespace
