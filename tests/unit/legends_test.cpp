#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "legends/spoken_legends.h"
#include "tests/unit/keyboard_fixture.h"

namespace {

constexpr KeyByte kCapsLock = 0x14;

// The legend keys in keyboard order with the legends a user reads on them, written out here so
// that a wrong cell in the program's table shows. Button24's "&&" is how a push button is told
// to show one "&"; Button51's base legend is whatever the backslash holder Button87 reads.
struct ExpectedLegend {
  const char* control;
  const char* base;
  const char* shifted;
  // What a screen reader says: the key's full name while it shows its base legend, the name of
  // its shifted legend once Shift has given it that.
  const char* spokenBase;
  const char* spokenShifted;
};

constexpr const char* kFromHolder = nullptr;

// clang-format off
const ExpectedLegend kLegendKeys[] = {
  {"Button16", "brk", "pau", "Pause Break", "Pause"},
  {"Button17", "`", "~", "Grave accent", "Tilde"},
  {"Button18", "1", "!", "1", "Exclamation mark"},
  {"Button19", "2", "@", "2", "At sign"},
  {"Button20", "3", "#", "3", "Number sign"},
  {"Button21", "4", "$", "4", "Dollar sign"},
  {"Button22", "5", "%", "5", "Percent sign"},
  {"Button23", "6", "^", "6", "Caret"},
  {"Button24", "7", "&&", "7", "Ampersand"},
  {"Button25", "8", "*", "8", "Asterisk"},
  {"Button26", "9", "(", "9", "Left parenthesis"},
  {"Button27", "0", ")", "0", "Right parenthesis"},
  {"Button28", "-", "_", "Minus", "Underscore"},
  {"Button29", "=", "+", "Equals", "Plus"},
  {"Button39", "q", "Q", "Q", "Q"},
  {"Button40", "w", "W", "W", "W"},
  {"Button41", "e", "E", "E", "E"},
  {"Button42", "r", "R", "R", "R"},
  {"Button43", "t", "T", "T", "T"},
  {"Button44", "y", "Y", "Y", "Y"},
  {"Button45", "u", "U", "U", "U"},
  {"Button46", "i", "I", "I", "I"},
  {"Button47", "o", "O", "O", "O"},
  {"Button48", "p", "P", "P", "P"},
  {"Button49", "[", "{", "Left bracket", "Left brace"},
  {"Button50", "]", "}", "Right bracket", "Right brace"},
  {"Button51", kFromHolder, "|", "Backslash", "Vertical bar"},
  {"Button60", "a", "A", "A", "A"},
  {"Button61", "s", "S", "S", "S"},
  {"Button62", "d", "D", "D", "D"},
  {"Button63", "f", "F", "F", "F"},
  {"Button64", "g", "G", "G", "G"},
  {"Button65", "h", "H", "H", "H"},
  {"Button66", "j", "J", "J", "J"},
  {"Button67", "k", "K", "K", "K"},
  {"Button68", "l", "L", "L", "L"},
  {"Button69", ";", ":", "Semicolon", "Colon"},
  {"Button70", "'", "\"", "Apostrophe", "Quotation mark"},
  {"Button76", "z", "Z", "Z", "Z"},
  {"Button77", "x", "X", "X", "X"},
  {"Button78", "c", "C", "C", "C"},
  {"Button79", "v", "V", "V", "V"},
  {"Button80", "b", "B", "B", "B"},
  {"Button81", "n", "N", "N", "N"},
  {"Button82", "m", "M", "M", "M"},
  {"Button83", ",", "<", "Comma", "Less than"},
  {"Button84", ".", ">", "Period", "Greater than"},
  {"Button85", "/", "?", "Slash", "Question mark"},
};
// clang-format on

bool IsPause(const ExpectedLegend& key) {
  return std::string_view(key.control) == "Button16";
}
bool IsLetter(const ExpectedLegend& key) {
  return key.base != nullptr && key.base[0] >= 'a' && key.base[0] <= 'z' && key.base[1] == '\0';
}
std::string BaseOf(const RunningCopy& copy, const ExpectedLegend& key) {
  return key.base != kFromHolder ? key.base : copy.Caption("Button87");
}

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

LegendView View(const RunningCopy& copy) {
  auto group = [&copy](bool letters, const char* base, const char* shifted) {
    int bases = 0, shifteds = 0, total = 0;
    for (const ExpectedLegend& key : kLegendKeys) {
      if (IsPause(key) || IsLetter(key) != letters) continue;
      ++total;
      const std::string caption = copy.Caption(key.control);
      if (caption == BaseOf(copy, key)) ++bases;
      if (caption == key.shifted) ++shifteds;
    }
    return bases == total ? base : shifteds == total ? shifted : "mixed";
  };
  return {group(true, "lower", "upper"), group(false, "base", "shifted"),
          copy.Caption("Button16"),      copy.Style("LeftShift"),
          copy.Style("Rshift"),          copy.Style("Button59")};
}

constexpr auto B = FontStyleSet::Bold;
constexpr auto P = FontStyleSet::Plain;

// Besides the names of controls to click, a step can change the Caps Lock state behind the
// keyboard's back, as a physical key or another program would.
constexpr std::string_view kCapsOnElsewhere = "Caps Lock turned on elsewhere";
constexpr std::string_view kCapsOffElsewhere = "Caps Lock turned off elsewhere";

class LegendTest : public KeyboardTest {
 protected:
  void Perform(std::string_view step) {
    if (step == kCapsOnElsewhere) return keyboard().SetLock(kCapsLock, true);
    if (step == kCapsOffElsewhere) return keyboard().SetLock(kCapsLock, false);
    Click(step);
  }
};

struct LegendCase {
  const char* name;
  bool capsOnAtStart;
  std::vector<std::string_view> steps;
  LegendView expected;
};

// Button59 is the Caps Lock key. The letters show upper case exactly when Caps Lock and the
// Shift of the toggle just clicked (either toggle, for the Caps Lock key) disagree.
const LegendCase kLegendCases[] = {
    {"NothingClicked", false, {}, {"lower", "base", "brk", P, P, P}},
    {"LeftShiftDown", false, {"LeftShift"}, {"upper", "shifted", "pau", B, P, P}},
    {"LeftShiftUp", false, {"LeftShift", "LeftShift"}, {"lower", "base", "brk", P, P, P}},
    {"RshiftDown", false, {"Rshift"}, {"upper", "shifted", "pau", P, B, P}},
    // The toggle left down still holds Shift.
    {"RshiftUpWhileLeftShiftDown",
     false,
     {"LeftShift", "Rshift", "Rshift"},
     {"upper", "shifted", "pau", B, P, P}},
    {"LeftShiftUpWhileRshiftDown",
     false,
     {"Rshift", "LeftShift", "LeftShift"},
     {"upper", "shifted", "pau", P, B, P}},
    {"LeftShiftUpWhileRshiftDownUnderCaps",
     true,
     {"Rshift", "LeftShift", "LeftShift"},
     {"lower", "shifted", "pau", P, B, B}},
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
    // The Caps Lock key still shows plain when Caps Lock went on behind its back: the LeftShift
    // update marks it bold, the Rshift update leaves it alone.
    {"LeftShiftDownAfterCapsWentOnElsewhere",
     false,
     {kCapsOnElsewhere, "LeftShift"},
     {"lower", "shifted", "pau", B, P, B}},
    {"LeftShiftUpAfterCapsWentOnElsewhere",
     false,
     {"LeftShift", kCapsOnElsewhere, "LeftShift"},
     {"upper", "base", "pau", P, P, B}},
    {"RshiftDownAfterCapsWentOnElsewhere",
     false,
     {kCapsOnElsewhere, "Rshift"},
     {"lower", "shifted", "pau", P, B, P}},
    {"RshiftUpAfterCapsWentOnElsewhere",
     false,
     {"Rshift", kCapsOnElsewhere, "Rshift"},
     {"upper", "base", "brk", P, P, P}},
    {"LeftShiftAfterCapsWentOffElsewhereKeepsTheCapsKeyBold",
     false,
     {"Button59", kCapsOffElsewhere, "LeftShift"},
     {"upper", "shifted", "pau", B, P, B}},
};

void PrintTo(const LegendCase& row, std::ostream* out) {
  *out << row.name;
}

class LegendSequenceTest : public LegendTest, public testing::WithParamInterface<LegendCase> {};

TEST_P(LegendSequenceTest, ShowsWhatTheFocusedApplicationWillType) {
  const LegendCase& row = GetParam();
  keyboard().SetLock(kCapsLock, row.capsOnAtStart);
  Start();
  for (std::string_view step : row.steps) Perform(step);
  EXPECT_EQ(View(copy), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Legends, LegendSequenceTest, testing::ValuesIn(kLegendCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Key by key, which legend each group shows after the clicks.
struct KeyByKeyCase {
  const char* name;
  std::vector<std::string_view> clicks;
  bool pauseShifted;
  bool lettersShifted;
  bool symbolsShifted;
};

const KeyByKeyCase kKeyByKeyCases[] = {
    {"AtStartUp", {}, false, false, false},
    {"LeftShiftDown", {"LeftShift"}, true, true, true},
    {"LeftShiftUp", {"LeftShift", "LeftShift"}, false, false, false},
    {"RshiftDown", {"Rshift"}, true, true, true},
    {"CapsOn", {"Button59"}, true, true, false},
};

void PrintTo(const KeyByKeyCase& row, std::ostream* out) {
  *out << row.name;
}

class KeyByKeyTest : public LegendTest, public testing::WithParamInterface<KeyByKeyCase> {};

TEST_P(KeyByKeyTest, EveryLegendKeyShowsTheLegendOfItsRow) {
  const KeyByKeyCase& row = GetParam();
  Start();
  for (std::string_view click : row.clicks) Perform(click);
  for (const ExpectedLegend& key : kLegendKeys) {
    SCOPED_TRACE(key.control);
    const bool shifted = IsPause(key)    ? row.pauseShifted
                         : IsLetter(key) ? row.lettersShifted
                                         : row.symbolsShifted;
    EXPECT_EQ(copy.Caption(key.control), shifted ? key.shifted : BaseOf(copy, key));
  }
}

INSTANTIATE_TEST_SUITE_P(Legends, KeyByKeyTest, testing::ValuesIn(kKeyByKeyCases),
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
  const LegendView before = View(copy);
  Click("Button59");
  EXPECT_EQ(View(copy), before);
  Click("LeftShift");
  Click("LeftShift");
  EXPECT_EQ(View(copy), (LegendView{"lower", "base", "brk", P, P, B}));
}

TEST_F(KeyboardTest, CapsTurnedOffElsewhereLeavesTheCapsKeyBoldUntilItIsClicked) {
  Start();
  Click("Button59");
  keyboard().SetLock(kCapsLock, false);
  Click("LeftShift");
  EXPECT_EQ(copy.Style("Button59"), B);
  Click("Button59");  // turns Caps Lock on again from the system's state
  EXPECT_TRUE(keyboard().LockOn(kCapsLock));
  EXPECT_EQ(View(copy), (LegendView{"lower", "shifted", "pau", B, P, B}));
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

// In a list of writes, "letters" stands for the 26 letter keys and "legends" for the 47 legend
// keys after Button16, each in keyboard order.
constexpr std::string_view kLetters = "letters";
constexpr std::string_view kLegends = "legends";

std::vector<std::string> Expand(const std::vector<std::string_view>& writes) {
  std::vector<std::string> names;
  for (std::string_view write : writes) {
    if (write != kLetters && write != kLegends) {
      names.emplace_back(write);
      continue;
    }
    for (const ExpectedLegend& key : kLegendKeys) {
      if (!IsPause(key) && (write == kLegends || IsLetter(key))) names.emplace_back(key.control);
    }
  }
  return names;
}

struct WriteOrderCase {
  const char* name;
  bool capsOnAtStart;
  std::vector<std::string_view> before;
  std::string_view click;
  // Every write the click makes, block by block: a toggle's own flip of Down comes first, the
  // Caps Lock lamp before the legends; within a block the styles, then Button16, then the keys.
  std::vector<std::string_view> writes;
};

const WriteOrderCase kWriteOrderCases[] = {
    {"LeftShiftDown", false, {}, "LeftShift", {"LeftShift", "LeftShift", "Button16", kLegends}},
    {"LeftShiftDownUnderCaps",
     true,
     {},
     "LeftShift",
     {"LeftShift", "LeftShift", "Button16", kLegends, "LeftShift", "Button59", "Button16",
      kLegends}},
    {"LeftShiftUpUnderCaps",
     true,
     {"LeftShift"},
     "LeftShift",
     {"LeftShift", "LeftShift", kLegends, "LeftShift", "Button59", "Button16", kLegends}},
    {"RshiftDownUnderCaps", true, {}, "Rshift", {"Rshift", "Rshift", "Button16", kLegends}},
    {"RshiftUpUnderCaps", true, {"Rshift"}, "Rshift", {"Rshift", "Rshift", "Button16", kLegends}},
    {"CapsOn", false, {}, "Button59", {"Shape2", "Button59", "Button16", kLetters}},
    {"CapsOff", true, {}, "Button59", {"Shape2", "Button59", "Button16", kLetters}},
    {"CapsOnWhileLeftShiftDown",
     false,
     {"LeftShift"},
     "Button59",
     {"Shape2", "Button59", "Button16", kLetters, "LeftShift", "Button59", "Button16", kLetters}},
    {"CapsOffWhileLeftShiftDown",
     true,
     {"LeftShift"},
     "Button59",
     {"Shape2", "Button59", "Button16", kLetters, "LeftShift", "Button59", "Button16", kLetters}},
    // Never a symbol key, never Rshift.
    {"CapsOnWhileRshiftDown",
     false,
     {"Rshift"},
     "Button59",
     {"Shape2", "Button59", "Button16", kLetters}},
};

void PrintTo(const WriteOrderCase& row, std::ostream* out) {
  *out << row.name;
}

class WriteOrderTest : public LegendTest, public testing::WithParamInterface<WriteOrderCase> {};

TEST_P(WriteOrderTest, AnUpdateWritesExactlyItsBlocksInOrder) {
  const WriteOrderCase& row = GetParam();
  keyboard().SetLock(kCapsLock, row.capsOnAtStart);
  Start();
  for (std::string_view step : row.before) Perform(step);
  ChangeLog log;
  copy.WatchEveryControl(log);
  Click(row.click);
  EXPECT_EQ(log.names, Expand(row.writes));
}

INSTANTIATE_TEST_SUITE_P(Legends, WriteOrderTest, testing::ValuesIn(kWriteOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, EveryLegendKeyIsSpokenByTheLegendItShows) {
  Start();
  for (const ExpectedLegend& key : kLegendKeys) {
    SCOPED_TRACE(key.control);
    EXPECT_EQ(copy.Control(key.control).AccessibleName, key.spokenBase);
    EXPECT_EQ(SpokenLegend(copy.Caption(key.control)), key.spokenBase);
  }
  Click("LeftShift");  // every legend key now shows its shifted legend
  for (const ExpectedLegend& key : kLegendKeys) {
    SCOPED_TRACE(key.control);
    EXPECT_EQ(SpokenLegend(copy.Caption(key.control)), key.spokenShifted);
  }
}

}  // namespace
