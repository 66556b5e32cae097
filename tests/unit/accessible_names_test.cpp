#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "keyboard/form_description.h"
#include "legends/spoken_legends.h"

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

// Either case of a letter is spoken as its capital; "&&", a push button's spelling of one "&", as
// the ampersand it shows; a legend no key shows, not at all.
TEST(AccessibleNames, ALetterIsSpokenAsItsCapitalAndAnUnknownLegendNotAtAll) {
  EXPECT_EQ(SpokenLegend("&&"), "Ampersand");
  EXPECT_EQ(SpokenLegend("a"), "A");
  EXPECT_EQ(SpokenLegend("A"), "A");
  EXPECT_EQ(SpokenLegend("lock"), std::nullopt);
}

}  // namespace
