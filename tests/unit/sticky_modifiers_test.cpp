#include <gtest/gtest.h>

#include <tuple>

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

TEST_F(KeyboardTest, TwoTogglesForOneKeyAreIndependent) {
  Start();
  for (auto [first, second, key, scan] : {std::tuple{"LeftShift", "Rshift", kShift, kShiftScan},
                                          std::tuple{"Lctrl", "Rctrl", kControl, kControlScan},
                                          std::tuple{"Lalt", "Ralt", kAlt, kAltScan}}) {
    SCOPED_TRACE(first);
    keyboard().ClearLogs();
    Click(first);
    Click(second);
    Click(second);  // lets the key up although the first toggle still shows it down
    EXPECT_TRUE(copy.Down(first));
    EXPECT_EQ(copy.Style(first), FontStyleSet::Bold);
    ASSERT_EQ(Events().size(), 3u);
    EXPECT_FALSE(keyboard().Held(key));
    Click(first);
    ASSERT_EQ(Events().size(), 4u);
    EXPECT_EQ(Events(), (std::vector<KeyEvent>{Press(key, scan), Press(key, scan),
                                               Release(key, scan), Release(key, scan)}));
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
