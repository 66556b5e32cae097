#include <gtest/gtest.h>

#include <string_view>

#include "keyboard/form_description.h"
#include "tests/unit/keyboard_fixture.h"

namespace {

// The keyboard window's controls as the designer placed them, written out by hand so that a
// wrong cell in the form description shows: place and size in client pixels at 96 dpi, the
// caption at start-up (empty for a picture or nothing), GroupIndex and the click handler.
struct ExpectedControl {
  std::string_view name;
  std::string_view kind;
  int left;
  int top;
  int width;
  int height;
  std::string_view caption;
  int groupIndex;
  std::string_view handler;
};

// clang-format off
const ExpectedControl kLayout[] = {
  // Function row.
  {"Button75", "TButton", 1, 4, 25, 23, "esc", 0, "EscClick"},
  {"Button2", "TButton", 56, 4, 25, 23, "F1", 0, "Button2Click"},
  {"Button3", "TButton", 83, 4, 25, 23, "F2", 0, "Button3Click"},
  {"Button4", "TButton", 110, 4, 25, 23, "F3", 0, "Button4Click"},
  {"Button5", "TButton", 137, 4, 25, 23, "F4", 0, "Button5Click"},
  {"Button6", "TButton", 179, 4, 25, 23, "F5", 0, "Button6Click"},
  {"Button7", "TButton", 206, 4, 25, 23, "F6", 0, "Button7Click"},
  {"Button8", "TButton", 233, 4, 25, 23, "F7", 0, "Button8Click"},
  {"Button9", "TButton", 260, 4, 25, 23, "F8", 0, "Button9Click"},
  {"Button10", "TButton", 301, 4, 25, 23, "F9", 0, "Button10Click"},
  {"Button11", "TButton", 328, 4, 25, 23, "F10", 0, "Button11Click"},
  {"Button12", "TButton", 355, 4, 25, 23, "F11", 0, "Button12Click"},
  {"Button13", "TButton", 382, 4, 25, 23, "F12", 0, "Button13Click"},
  {"Button14", "TButton", 414, 4, 25, 23, "psc", 0, "Button14Click"},
  {"Button15", "TButton", 441, 4, 25, 23, "slk", 0, "Button15Click"},
  {"Button16", "TButton", 468, 4, 25, 23, "brk", 0, "Button16Click"},
  // Digit row.
  {"Button17", "TButton", 0, 34, 25, 23, "`", 0, "Button17Click"},
  {"Button18", "TButton", 27, 34, 25, 23, "1", 0, "Button18Click"},
  {"Button19", "TButton", 54, 34, 25, 23, "2", 0, "Button19Click"},
  {"Button20", "TButton", 81, 34, 25, 23, "3", 0, "Button20Click"},
  {"Button21", "TButton", 108, 34, 25, 23, "4", 0, "Button21Click"},
  {"Button22", "TButton", 135, 34, 25, 23, "5", 0, "Button22Click"},
  {"Button23", "TButton", 162, 34, 25, 23, "6", 0, "Button23Click"},
  {"Button24", "TButton", 189, 34, 25, 23, "7", 0, "Button24Click"},
  {"Button25", "TButton", 216, 34, 25, 23, "8", 0, "Button25Click"},
  {"Button26", "TButton", 243, 34, 25, 23, "9", 0, "Button26Click"},
  {"Button27", "TButton", 270, 34, 25, 23, "0", 0, "Button27Click"},
  {"Button28", "TButton", 297, 34, 25, 23, "-", 0, "Button28Click"},
  {"Button29", "TButton", 324, 34, 25, 23, "=", 0, "Button29Click"},
  {"Button30", "TButton", 351, 34, 57, 23, "bksp", 0, "Button30Click"},
  {"Button31", "TButton", 414, 34, 25, 23, "ins", 0, "Button31Click"},
  {"Button32", "TButton", 441, 34, 25, 23, "hm", 0, "Button32Click"},
  // Page Up: the designer's face repeated "pdn" from the key below; this face names what it sends.
  {"Button33", "TButton", 468, 34, 25, 23, "pup", 0, "Button33Click"},
  {"Button34", "TButton", 498, 34, 26, 23, "nlk", 0, "Button34Click"},
  {"Button35", "TButton", 526, 34, 25, 23, "/", 0, "Button35Click"},
  {"Button36", "TButton", 553, 34, 25, 23, "*", 0, "Button36Click"},
  {"Button37", "TButton", 580, 34, 25, 23, "-", 0, "Button37Click"},
  // Top letter row.
  {"Button38", "TButton", -1, 58, 40, 23, "tab", 0, "Button38Click"},
  {"Button39", "TButton", 41, 58, 25, 23, "q", 0, "Button39Click"},
  {"Button40", "TButton", 68, 58, 25, 23, "w", 0, "Button40Click"},
  {"Button41", "TButton", 95, 58, 25, 23, "e", 0, "Button41Click"},
  {"Button42", "TButton", 122, 58, 25, 23, "r", 0, "Button42Click"},
  {"Button43", "TButton", 149, 58, 25, 23, "t", 0, "Button43Click"},
  {"Button44", "TButton", 176, 58, 25, 23, "y", 0, "Button44Click"},
  {"Button45", "TButton", 203, 58, 25, 23, "u", 0, "Button45Click"},
  {"Button46", "TButton", 230, 58, 25, 23, "i", 0, "Button46Click"},
  {"Button47", "TButton", 257, 58, 25, 23, "o", 0, "Button47Click"},
  {"Button48", "TButton", 284, 58, 25, 23, "p", 0, "Button48Click"},
  {"Button49", "TButton", 312, 58, 25, 23, "[", 0, "Button49Click"},
  {"Button50", "TButton", 339, 58, 25, 23, "]", 0, "Button50Click"},
  {"Button51", "TButton", 366, 58, 42, 23, "\\", 0, "Button51Click"},
  {"Button52", "TButton", 414, 58, 25, 23, "del", 0, "Button52Click"},
  {"Button53", "TButton", 441, 58, 25, 23, "end", 0, "Button53Click"},
  {"Button54", "TButton", 468, 58, 25, 23, "pdn", 0, "Button54Click"},
  {"Button55", "TButton", 499, 58, 25, 23, "7", 0, "Button55Click"},
  {"Button56", "TButton", 526, 58, 25, 23, "8", 0, "Button56Click"},
  {"Button57", "TButton", 553, 58, 25, 23, "9", 0, "Button57Click"},
  {"Button58", "TButton", 580, 58, 25, 47, "+", 0, "Button58Click"},
  // Home row.
  {"Button59", "TButton", 0, 82, 51, 23, "lock", 0, "Button59Click"},
  {"Button60", "TButton", 53, 82, 25, 23, "a", 0, "Button60Click"},
  {"Button61", "TButton", 80, 82, 25, 23, "s", 0, "Button61Click"},
  {"Button62", "TButton", 107, 82, 25, 23, "d", 0, "Button62Click"},
  {"Button63", "TButton", 134, 82, 25, 23, "f", 0, "Button63Click"},
  {"Button64", "TButton", 161, 82, 25, 23, "g", 0, "Button64Click"},
  {"Button65", "TButton", 188, 82, 25, 23, "h", 0, "Button65Click"},
  {"Button66", "TButton", 215, 82, 25, 23, "j", 0, "Button66Click"},
  {"Button67", "TButton", 242, 82, 25, 23, "k", 0, "Button67Click"},
  {"Button68", "TButton", 269, 82, 25, 23, "l", 0, "Button68Click"},
  {"Button69", "TButton", 296, 82, 25, 23, ";", 0, "Button69Click"},
  {"Button70", "TButton", 323, 82, 25, 23, "'", 0, "Button70Click"},
  {"Button71", "TButton", 350, 82, 58, 23, "ent", 0, "Button71Click"},
  {"Button72", "TButton", 499, 82, 25, 23, "4", 0, "Button72Click"},
  {"Button73", "TButton", 526, 82, 25, 23, "5", 0, "Button73Click"},
  {"Button74", "TButton", 553, 82, 25, 23, "6", 0, "Button74Click"},
  // Bottom letter row.
  {"LeftShift", "TSpeedButton", 0, 106, 63, 23, "shift", 1, "LeftShiftClick"},
  {"Button76", "TButton", 65, 106, 25, 23, "z", 0, "Button76Click"},
  {"Button77", "TButton", 92, 106, 25, 23, "x", 0, "Button77Click"},
  {"Button78", "TButton", 119, 106, 25, 23, "c", 0, "Button78Click"},
  {"Button79", "TButton", 146, 106, 25, 23, "v", 0, "Button79Click"},
  {"Button80", "TButton", 173, 106, 25, 23, "b", 0, "Button80Click"},
  {"Button81", "TButton", 200, 106, 25, 23, "n", 0, "Button81Click"},
  {"Button82", "TButton", 227, 106, 25, 23, "m", 0, "Button82Click"},
  {"Button83", "TButton", 254, 106, 25, 23, ",", 0, "Button83Click"},
  {"Button84", "TButton", 281, 106, 25, 23, ".", 0, "Button84Click"},
  {"Button85", "TButton", 308, 106, 25, 23, "/", 0, "Button85Click"},
  {"Rshift", "TSpeedButton", 335, 106, 73, 23, "shift", 2, "RshiftClick"},
  {"SpeedButton4", "TSpeedButton", 441, 106, 25, 23, "", 0, "SpeedButton4Click"},
  {"Button88", "TButton", 499, 106, 25, 23, "1", 0, "Button88Click"},
  {"Button89", "TButton", 526, 106, 25, 23, "2", 0, "Button89Click"},
  {"Button90", "TButton", 553, 106, 25, 23, "3", 0, "Button90Click"},
  {"Button91", "TButton", 580, 106, 25, 47, "ent", 0, "Button91Click"},
  // Space row.
  {"Lctrl", "TSpeedButton", 0, 130, 38, 23, "ctrl", 3, "LctrlClick"},
  {"SpeedButton1", "TSpeedButton", 40, 130, 25, 23, "", 0, "SpeedButton1Click"},
  {"Lalt", "TSpeedButton", 67, 130, 40, 23, "alt", 4, "LaltClick"},
  {"Button95", "TButton", 109, 130, 157, 23, "", 0, "Button95Click"},
  {"Ralt", "TSpeedButton", 268, 130, 40, 23, "alt", 5, "RaltClick"},
  {"SpeedButton2", "TSpeedButton", 310, 130, 25, 23, "", 0, "SpeedButton2Click"},
  {"SpeedButton3", "TSpeedButton", 337, 130, 25, 23, "", 0, "SpeedButton3Click"},
  {"Rctrl", "TSpeedButton", 364, 130, 44, 23, "ctrl", 6, "RctrlClick"},
  {"SpeedButton5", "TSpeedButton", 414, 130, 25, 23, "", 0, "SpeedButton5Click"},
  {"SpeedButton6", "TSpeedButton", 441, 130, 25, 23, "", 0, "SpeedButton6Click"},
  {"SpeedButton7", "TSpeedButton", 468, 130, 25, 23, "", 0, "SpeedButton7Click"},
  {"Button103", "TButton", 499, 130, 52, 23, "0", 0, "Button103Click"},
  {"Button104", "TButton", 553, 130, 25, 23, ".", 0, "Button104Click"},
  // Lamps, labels, logo and the backslash holder below the client area.
  {"Label2", "TLabel", 512, 3, 22, 13, "Num", 0, ""},
  {"Label3", "TLabel", 538, 3, 24, 13, "Caps", 0, ""},
  {"Label4", "TLabel", 564, 3, 26, 13, "Scroll", 0, ""},
  {"Shape1", "TShape", 520, 16, 12, 14, "", 0, ""},
  {"Shape2", "TShape", 544, 16, 12, 14, "", 0, ""},
  {"Shape3", "TShape", 568, 16, 12, 14, "", 0, ""},
  {"Label1", "TLabel", 544, 161, 52, 13, "lumet V1.0", 0, ""},
  {"Image1", "TImage", 472, 155, 65, 27, "", 0, ""},
  {"Button87", "TButton", 16, 216, 25, 25, "\\", 0, ""},
};
// clang-format on

const ControlDescription* DescriptionOf(std::string_view name) {
  for (const ControlDescription& row : FormDescription()) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

TEST_F(KeyboardTest, EveryControlStandsWhereTheLayoutPutsItWithItsCaptionAndHandler) {
  Start();
  ASSERT_EQ(copy.form->Controls().size(), std::size(kLayout));
  for (const ExpectedControl& expected : kLayout) {
    SCOPED_TRACE(expected.name);
    const TControl& control = copy.Control(expected.name);
    EXPECT_EQ(copy.KindOf(expected.name), expected.kind);
    EXPECT_EQ(std::tie(control.Left, control.Top, control.Width, control.Height),
              std::tie(expected.left, expected.top, expected.width, expected.height));
    if (expected.kind != "TShape" && expected.kind != "TImage") {
      EXPECT_EQ(copy.Caption(expected.name), expected.caption);
    }
    EXPECT_EQ(copy.GroupIndex(expected.name), expected.groupIndex);
    const ControlDescription* row = DescriptionOf(expected.name);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->handlerName, expected.handler);
    EXPECT_EQ(row->onClick != nullptr, !expected.handler.empty());
  }
}

}  // namespace
