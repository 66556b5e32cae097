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
  EXPECT_EQ(keyboard().Reads(), (std::vector<int>{0x90, 0x14, 0x91}));
  EXPECT_EQ(copy.Lamp("Shape1"), clLime);
  EXPECT_EQ(copy.Lamp("Shape2"), clLime);
  EXPECT_EQ(copy.Lamp("Shape3"), clWhite);
  EXPECT_EQ(copy.Style("Button59"), FontStyleSet::Bold);
  EXPECT_EQ(copy.Caption("Button41"), "E");
  EXPECT_EQ(copy.Caption("Button18"), "1");
  EXPECT_EQ(copy.Caption("Button16"), "brk");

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

// The platform tells of a lock changed by a physical key or another program.
TEST_F(KeyboardTest, ALockChangedElsewhereShowsOnItsLampAndCapsLockOnTheLegends) {
  Start();
  Click("Rshift");
  keyboard().ClearLogs();

  keyboard().SetLock(0x90, true);
  copy.form->LockStateChanged(0x90);
  EXPECT_EQ(copy.Lamp("Shape1"), clLime);
  EXPECT_EQ(copy.Caption("Button16"), "pau");  // the Caps legends are left alone
  EXPECT_EQ(keyboard().Reads(), (std::vector<int>{0x90}));

  keyboard().SetLock(0x14, true);
  keyboard().HoldPhysically(0x14);
  copy.form->LockStateChanged(0x14);
  EXPECT_EQ(copy.Lamp("Shape2"), clWhite);  // neither on nor off while the key is down
  EXPECT_EQ(copy.Style("Button59"), FontStyleSet::Plain);
  keyboard().ReleasePhysically(0x14);
  copy.form->LockStateChanged(0x14);
  // As a click on "lock" leaves them: Caps Lock with Rshift down makes the letters lower case.
  EXPECT_EQ(copy.Lamp("Shape2"), clLime);
  EXPECT_EQ(copy.Style("Button59"), FontStyleSet::Bold);
  EXPECT_EQ(copy.Caption("Button41"), "e");
  EXPECT_EQ(copy.Caption("Button16"), "pau");

  keyboard().SetLock(0x14, false);
  copy.form->LockStateChanged(0x14);
  EXPECT_EQ(copy.Lamp("Shape2"), clWhite);
  EXPECT_EQ(copy.Style("Button59"), FontStyleSet::Plain);
  EXPECT_EQ(copy.Caption("Button41"), "E");
  EXPECT_EQ(copy.Caption("Button16"), "brk");
  EXPECT_TRUE(Events().empty());
}

TEST_F(KeyboardTest, NumLockDecidesWhatTheNextKeypadClickSends) {
  keyboard().SetLock(0x90, true);
  Start();
  Click("Button34");
  keyboard().ClearLogs();
  Click("Button55");
  EXPECT_EQ(Events(), Tap(0x24, 0x47));
}

}  // namespace
