#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "legends/legend_table.h"
#include "tests/unit/keyboard_fixture.h"

namespace {

constexpr KeyByte kCapsLock = 0x14;

// What the legend keys show, in words a test row can state.
struct LegendView {
  std::string letters;  // "lower", "upper" or "mixed"
  std::string symbols;  // "base", "shifted" or "mixed"
  std::string pause;
  FontStyleSet leftShift;
  FontStyleSet rshift;
  FontStyleSet capsKey;

  bool operator==(const LegendView&) const = default;
};

std::ostream& operator<<(std::ostream& out, const LegendView& view) {
  auto style = [](FontStyleSet s) { return s == FontStyleSet::Bold ? "bold" : "plain"; };
  return out << "{letters " << view.letters << ", symbols " << view.symbols << ", " << view.pause
             << ", LeftShift " << style(view.leftShift) << ", Rshift " << style(view.rshift)
             << ", Button59 " << style(view.capsKey) << "}";
}

LegendView View(TForm1& form) {
  auto group = [&form](LegendGroup wanted, const char* base, const char* shifted) {
    int bases = 0, shifteds = 0, total = 0;
    for (const LegendRow& row : LegendTable()) {
      if (row.group != wanted) continue;
      ++total;
      const std::string& caption = form.FindControlOf<TButton>(row.control)->Caption();
      if (caption == row.base.value_or(form.Button87.Caption())) ++bases;
      if (caption == row.shifted) ++shifteds;
    }
    return bases == total ? base : shifteds == total ? shifted : "mixed";
  };
  return {group(LegendGroup::Letter, "lower", "upper"),
          group(LegendGroup::Symbol, "base", "shifted"),
          form.Button16.Caption(),
          form.LeftShift.FontStyle(),
          form.Rshift.FontStyle(),
          form.Button59.FontStyle()};
}

constexpr auto B = FontStyleSet::Bold;
constexpr auto P = FontStyleSet::Plain;

struct LegendCase {
  const char* name;
  bool capsOnAtStart;
  std::vector<const char*> clicks;
  LegendView expected;
};

// Button59 is the Caps Lock key. The letters show upper case exactly when Caps Lock and the
// Shift of the toggle just clicked (either toggle, for the Caps Lock key) disagree.
const LegendCase kLegendCases[] = {
    {"NothingClicked", false, {}, {"lower", "base", "brk", P, P, P}},
    {"LeftShiftDown", false, {"LeftShift"}, {"upper", "shifted", "pau", B, P, P}},
    {"LeftShiftUp", false, {"LeftShift", "LeftShift"}, {"lower", "base", "brk", P, P, P}},
    {"RshiftDown", false, {"Rshift"}, {"upper", "shifted", "pau", P, B, P}},
    {"RshiftUpWhileLeftShiftDown",
     false,
     {"LeftShift", "Rshift", "Rshift"},
     {"lower", "base", "brk", B, P, P}},
    {"LeftShiftUpWhileRshiftDown",
     false,
     {"Rshift", "LeftShift", "LeftShift"},
     {"lower", "base", "brk", P, B, P}},
    {"CapsOn", false, {"Button59"}, {"upper", "base", "pau", P, P, B}},
    {"CapsOnThenOff", false, {"Button59", "Button59"}, {"lower", "base", "brk", P, P, P}},
    {"CapsOnAtStart", true, {}, {"upper", "base", "pau", P, P, B}},
    {"LeftShiftDownUnderCaps", true, {"LeftShift"}, {"lower", "shifted", "pau", B, P, B}},
    {"LeftShiftUpUnderCaps", true, {"LeftShift", "LeftShift"}, {"upper", "base", "pau", P, P, B}},
    {"RshiftDownUnderCaps", true, {"Rshift"}, {"lower", "shifted", "pau", P, B, B}},
    {"RshiftUpUnderCaps", true, {"Rshift", "Rshift"}, {"upper", "base", "brk", P, P, B}},
    {"CapsOnWhileLeftShiftDown",
     false,
     {"LeftShift", "Button59"},
     {"lower", "shifted", "pau", B, P, B}},
    {"CapsOffWhileLeftShiftDown",
     true,
     {"LeftShift", "Button59"},
     {"upper", "shifted", "pau", B, P, P}},
    {"CapsOnWhileRshiftDown", false, {"Rshift", "Button59"}, {"lower", "shifted", "pau", P, B, B}},
    {"CapsOffWhileRshiftDown", true, {"Rshift", "Button59"}, {"upper", "shifted", "brk", P, B, P}},
};

class LegendSequenceTest : public KeyboardTest, public testing::WithParamInterface<LegendCase> {};

TEST_P(LegendSequenceTest, ShowsWhatTheFocusedApplicationWillType) {
  const LegendCase& row = GetParam();
  keyboard().SetLock(kCapsLock, row.capsOnAtStart);
  Start();
  for (const char* control : row.clicks) Click(control);
  EXPECT_EQ(View(*copy.form), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Legends, LegendSequenceTest, testing::ValuesIn(kLegendCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, TheSpecialCellsShowOneCharacterEach) {
  Start();
  Click("LeftShift");
  EXPECT_EQ(copy.Caption("Button24"), "&&");  // the push button shows it as one "&"
  EXPECT_EQ(copy.Caption("Button70"), "\"");
  EXPECT_EQ(copy.Caption("Button51"), "|");
  EXPECT_EQ(copy.Caption("Button17"), "~");
  copy.form->Button87.SetCaption("\\");
  Click("LeftShift");
  EXPECT_EQ(copy.Caption("Button51"), "\\");
  EXPECT_EQ(copy.Caption("Button70"), "'");
  EXPECT_EQ(copy.Caption("Button17"), "`");
}

TEST_F(KeyboardTest, BaseLegendOfTheBackslashKeyIsReadFromItsHolder) {
  Start();
  copy.form->Button87.SetCaption("#");
  Click("Rshift");
  Click("Rshift");
  EXPECT_EQ(copy.Caption("Button51"), "#");
}

TEST_F(KeyboardTest, CapsLockReadingHeldChangesNothingAndShiftTreatsItAsOff) {
  Start();
  Click("Button59");  // on: upper, pau, bold
  keyboard().HoldPhysically(kCapsLock);
  const LegendView before = View(*copy.form);
  Click("Button59");
  EXPECT_EQ(View(*copy.form), before);
  Click("LeftShift");
  Click("LeftShift");
  EXPECT_EQ(View(*copy.form), (LegendView{"lower", "base", "brk", P, P, B}));
}

TEST_F(KeyboardTest, CapsTurnedOffElsewhereLeavesTheCapsKeyBoldUntilItIsClicked) {
  Start();
  Click("Button59");
  keyboard().SetLock(kCapsLock, false);
  Click("LeftShift");
  EXPECT_EQ(copy.Style("Button59"), B);
  Click("Button59");  // turns Caps Lock on again from the system's state
  EXPECT_TRUE(keyboard().LockOn(kCapsLock));
  EXPECT_EQ(View(*copy.form), (LegendView{"lower", "shifted", "pau", B, P, B}));
}

TEST_F(KeyboardTest, LegendsNeverChangeWhatAKeySends) {
  Start();
  Click("LeftShift");
  Click("Button59");
  keyboard().ClearLogs();
  Click("Button24");
  Click("Button16");
  EXPECT_EQ(Events(), (std::vector<KeyEvent>{Press(0x37, 0x08), Release(0x37, 0x08),
                                             Press(0x13, 0x45), Release(0x13, 0x45)}));
}

// Records which control changed, in order.
class ChangeLog : public ControlPeer {
 public:
  std::vector<std::string> names;
  void Changed(const TControl& control) override { names.emplace_back(control.Name()); }
};

TEST_F(KeyboardTest, AShiftUpdateWritesItsStyleThenPauseThenTheKeysInKeyboardOrder) {
  Start();
  ChangeLog log;
  for (const ControlRef& control : copy.form->Controls()) ControlOf(control).SetPeer(&log);
  Click("LeftShift");
  std::vector<std::string> expected = {"LeftShift", "LeftShift", "Button16"};
  for (int n : {17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 39, 40, 41,
                42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 60, 61, 62, 63, 64, 65,
                66, 67, 68, 69, 70, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85}) {
    expected.push_back("Button" + std::to_string(n));
  }
  EXPECT_EQ(log.names, expected);
}

TEST_F(KeyboardTest, TheCapsKeyNeverWritesASymbolKeyNorRshift) {
  Start();
  Click("Rshift");
  ChangeLog log;
  for (const ControlRef& control : copy.form->Controls()) ControlOf(control).SetPeer(&log);
  Click("Button59");
  for (const std::string& name : log.names) {
    EXPECT_NE(name, "Rshift");
    EXPECT_NE(name, "Button18");
    EXPECT_NE(name, "Button51");
  }
}

}  // namespace
