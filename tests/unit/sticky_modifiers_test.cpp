#include <gtest/gtest.h>

#include "tests/unit/keyboard_fixture.h"

namespace {

constexpr KeyByte kShift = 0x10, kControl = 0xA2, kAlt = 0x12;
constexpr KeyByte kShiftScan = 0x2A, kControlScan = 0x1D, kAltScan = 0x38;

struct Toggle {
  const char* control;
  KeyByte virtualKey;
  KeyByte scanCode;
};

const Toggle kToggles[] = {
    {"LeftShift", kShift, kShiftScan}, {"Rshift", kShift, kShiftScan},
    {"Lctrl", kControl, kControlScan}, {"Rctrl", kControl, kControlScan},
    {"Lalt", kAlt, kAltScan},          {"Ralt", kAlt, kAltScan},
};

// Records the font style a toggle had at each key event, to see which came first.
class StyleAtEachEvent : public SimulatedKeyboard {
 public:
  const TCaptionControl* watched = nullptr;
  std::vector<FontStyleSet> styles;
  void keybd_event(KeyByte key, KeyByte scan, KeyFlags flags, KeyExtraInfo extra) override {
    styles.push_back(watched->FontStyle());
    SimulatedKeyboard::keybd_event(key, scan, flags, extra);
  }
};

TEST_F(KeyboardTest, EachToggleHoldsItsKeyUntilClickedAgainAndChangesNoOther) {
  Start();
  for (const Toggle& toggle : kToggles) {
    SCOPED_TRACE(toggle.control);
    keyboard().ClearLogs();
    Click(toggle.control);
    EXPECT_TRUE(copy.Down(toggle.control));
    EXPECT_EQ(copy.Style(toggle.control), FontStyleSet::Bold);
    EXPECT_EQ(Events(), (std::vector<KeyEvent>{Press(toggle.virtualKey, toggle.scanCode)}));
    EXPECT_EQ(ScanCode, toggle.scanCode);
    EXPECT_TRUE(keyboard().Held(toggle.virtualKey));
    for (const Toggle& other : kToggles) {
      if (&other != &toggle) {
        EXPECT_FALSE(copy.Down(other.control));
      }
    }

    keyboard().ClearLogs();
    Click(toggle.control);
    EXPECT_FALSE(copy.Down(toggle.control));
    EXPECT_EQ(copy.Style(toggle.control), FontStyleSet::Plain);
    EXPECT_EQ(Events(), (std::vector<KeyEvent>{Release(toggle.virtualKey, toggle.scanCode)}));
    EXPECT_FALSE(keyboard().AnyInjectedKeyHeld());
  }
}

TEST_F(KeyboardTest, ATapWhileAModifierIsDownLandsBetweenItsPressAndRelease) {
  Start();
  Click("Lctrl");
  Click("Button60");
  Click("Lctrl");
  EXPECT_EQ(Events(),
            (std::vector<KeyEvent>{Press(kControl, kControlScan), Press(0x41, 0x1E),
                                   Release(0x41, 0x1E), Release(kControl, kControlScan)}));
}

// The two toggles of a pair hold one key: it goes up with the last of them, in either order.
TEST_F(KeyboardTest, APairOfTogglesLetsItsKeyGoWithTheLastOfThem) {
  struct Pair {
    const char* left;
    const char* right;
    KeyByte virtualKey;
    KeyByte scanCode;
  };
  Start();
  for (const Pair& pair :
       {Pair{"LeftShift", "Rshift", kShift, kShiftScan},
        Pair{"Lctrl", "Rctrl", kControl, kControlScan}, Pair{"Lalt", "Ralt", kAlt, kAltScan}}) {
    for (bool firstDownLetGoFirst : {true, false}) {
      SCOPED_TRACE(std::string(pair.left) + (firstDownLetGoFirst ? " let go first" : " last"));
      keyboard().ClearLogs();
      Click(pair.left);
      Click(pair.right);
      Click(firstDownLetGoFirst ? pair.left : pair.right);
      EXPECT_TRUE(keyboard().Held(pair.virtualKey));
      Click("Button60");  // "a" goes out with the key still held
      Click(firstDownLetGoFirst ? pair.right : pair.left);
      EXPECT_EQ(Events(), (std::vector<KeyEvent>{Press(pair.virtualKey, pair.scanCode),
                                                 Press(pair.virtualKey, pair.scanCode),
                                                 Press(0x41, 0x1E), Release(0x41, 0x1E),
                                                 Release(pair.virtualKey, pair.scanCode)}));
      EXPECT_FALSE(keyboard().AnyInjectedKeyHeld());
      EXPECT_FALSE(copy.Down(pair.left));
      EXPECT_FALSE(copy.Down(pair.right));
      EXPECT_EQ(copy.Style(pair.left), FontStyleSet::Plain);
      EXPECT_EQ(copy.Style(pair.right), FontStyleSet::Plain);
    }
  }
}

TEST(StickyModifiers, CtrlAndAltChangeTheirFontBeforeTheEventShiftAfter) {
  for (const Toggle& toggle : kToggles) {
    SCOPED_TRACE(toggle.control);
    FakeDesktop desktop;
    FakeWindowServices windows(desktop);
    FakeHost host(desktop);
    StyleAtEachEvent keyboard;
    TApplication application(host, windows, keyboard);
    application.CreateForm(Form1);
    TSpeedButton& button = *Form1->FindControlOf<TSpeedButton>(toggle.control);
    keyboard.watched = &button;
    button.Click();
    button.Click();
    const bool shift = toggle.virtualKey == kShift;
    const auto before = shift ? FontStyleSet::Plain : FontStyleSet::Bold;
    const auto after = shift ? FontStyleSet::Bold : FontStyleSet::Plain;
    EXPECT_EQ(keyboard.styles, (std::vector<FontStyleSet>{before, after}));
    Form1 = nullptr;
  }
}

TEST_F(KeyboardTest, ClosingReleasesAltShiftAndCtrlWithTheirOwnScanCodes) {
  Start();
  Click("Rshift");
  Click("Lalt");
  ScanCode = 0x77;
  keyboard().ClearLogs();
  copy.form->Close();
  EXPECT_EQ(Events(), (std::vector<KeyEvent>{Release(kAlt, kAltScan), Release(kShift, kShiftScan),
                                             Release(kControl, kControlScan)}));
  EXPECT_EQ(ScanCode, 0x77);
  EXPECT_FALSE(keyboard().AnyInjectedKeyHeld());
  // The toggles keep what they showed; the close goes on to end the program.
  EXPECT_TRUE(copy.Down("Rshift"));
  EXPECT_EQ(copy.Style("Lalt"), FontStyleSet::Bold);
  EXPECT_TRUE(copy.host.quitPosted);
}

TEST_F(KeyboardTest, ClosingWithNoToggleDownStillSendsTheThreeKeyUps) {
  Start();
  copy.form->Close();
  EXPECT_EQ(Events(), (std::vector<KeyEvent>{Release(kAlt, kAltScan), Release(kShift, kShiftScan),
                                             Release(kControl, kControlScan)}));
}

}  // namespace
