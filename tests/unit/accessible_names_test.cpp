#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "keyboard/form_description.h"
#include "legends/spoken_legends.h"
#include "tests/unit/keyboard_fixture.h"

namespace {

const ControlDescription& Row(std::string_view name) {
  for (const ControlDescription& row : FormDescription()) {
    if (row.name == name) return row;
  }
  throw std::logic_error("no row " + std::string(name));
}

// A screen reader names every key and lamp in full, whatever its legend; labels, the logo and
// the unseen backslash holder it reads as they are or not at all.
TEST(AccessibleNames, EveryKeyAndLampHasAFullNameOfItsOwn) {
  std::set<std::string_view> names;
  for (const ControlDescription& row : FormDescription()) {
    const bool key = row.onClick != nullptr;
    const bool lamp = std::holds_alternative<TShape TForm1::*>(row.field);
    EXPECT_EQ(!row.accessibleName.empty(), key || lamp) << row.name;
    // Two controls with one name would be told apart only by place.
    if (key || lamp) {
      EXPECT_TRUE(names.insert(row.accessibleName).second) << row.accessibleName;
    }
  }
  EXPECT_EQ(names.size(), 107u);  // the 104 keys and the 3 lamps
}

TEST(AccessibleNames, NamesTheKeysAsTheyAreCalled) {
  // clang-format off
  const std::pair<std::string_view, std::string_view> cases[] = {
    {"Button75", "Escape"}, {"Button2", "F1"}, {"Button30", "Backspace"},
    {"Button33", "Page Up"}, {"Button54", "Page Down"}, {"Button34", "Num Lock"},
    {"Button59", "Caps Lock"}, {"Button41", "E"}, {"Button18", "1"}, {"Button55", "Keypad 7"},
    {"Button91", "Keypad Enter"}, {"Button71", "Enter"}, {"LeftShift", "Left Shift"},
    {"SpeedButton4", "Up Arrow"}, {"Button95", "Space"}, {"Shape1", "Num Lock light"},
    {"Shape2", "Caps Lock light"}, {"Shape3", "Scroll Lock light"},
  };
  // clang-format on
  for (const auto& [control, name] : cases) EXPECT_EQ(Row(control).accessibleName, name);
}

// What a screen reader says for each legend key, written out here: the key's full name while it
// shows the legend it starts with, and the spoken name of the legend Shift gives it.
struct SpokenKey {
  const char* control;
  const char* base;
  const char* shifted;
};

// clang-format off
const SpokenKey kSpokenKeys[] = {
  {"Button16", "Pause Break", "Pause"},
  {"Button17", "Grave accent", "Tilde"},
  {"Button18", "1", "Exclamation mark"},
  {"Button19", "2", "At sign"},
  {"Button20", "3", "Number sign"},
  {"Button21", "4", "Dollar sign"},
  {"Button22", "5", "Percent sign"},
  {"Button23", "6", "Caret"},
  {"Button24", "7", "Ampersand"},
  {"Button25", "8", "Asterisk"},
  {"Button26", "9", "Left parenthesis"},
  {"Button27", "0", "Right parenthesis"},
  {"Button28", "Minus", "Underscore"},
  {"Button29", "Equals", "Plus"},
  {"Button39", "Q", "Q"}, {"Button40", "W", "W"}, {"Button41", "E", "E"}, {"Button42", "R", "R"},
  {"Button43", "T", "T"}, {"Button44", "Y", "Y"}, {"Button45", "U", "U"}, {"Button46", "I", "I"},
  {"Button47", "O", "O"}, {"Button48", "P", "P"},
  {"Button49", "Left bracket", "Left brace"},
  {"Button50", "Right bracket", "Right brace"},
  {"Button51", "Backslash", "Vertical bar"},
  {"Button60", "A", "A"}, {"Button61", "S", "S"}, {"Button62", "D", "D"}, {"Button63", "F", "F"},
  {"Button64", "G", "G"}, {"Button65", "H", "H"}, {"Button66", "J", "J"}, {"Button67", "K", "K"},
  {"Button68", "L", "L"},
  {"Button69", "Semicolon", "Colon"},
  {"Button70", "Apostrophe", "Quotation mark"},
  {"Button76", "Z", "Z"}, {"Button77", "X", "X"}, {"Button78", "C", "C"}, {"Button79", "V", "V"},
  {"Button80", "B", "B"}, {"Button81", "N", "N"}, {"Button82", "M", "M"},
  {"Button83", "Comma", "Less than"},
  {"Button84", "Period", "Greater than"},
  {"Button85", "Slash", "Question mark"},
};
// clang-format on

TEST_F(KeyboardTest, EveryLegendKeyIsSpokenByTheLegendItShows) {
  Start();
  for (const SpokenKey& key : kSpokenKeys) {
    SCOPED_TRACE(key.control);
    EXPECT_EQ(copy.Control(key.control).AccessibleName, key.base);
    EXPECT_EQ(SpokenLegend(copy.Caption(key.control)), key.base);
  }
  Click("LeftShift");  // every legend key now shows its shifted legend
  for (const SpokenKey& key : kSpokenKeys) {
    SCOPED_TRACE(key.control);
    EXPECT_EQ(SpokenLegend(copy.Caption(key.control)), key.shifted);
  }
  EXPECT_EQ(SpokenLegend("&&"), "Ampersand");  // a push button's spelling of one "&"
  EXPECT_EQ(SpokenLegend("a"), "A");
  EXPECT_EQ(SpokenLegend("A"), "A");
  EXPECT_EQ(SpokenLegend("lock"), std::nullopt);
}

}  // namespace
