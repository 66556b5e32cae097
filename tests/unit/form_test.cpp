#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "keyboard/form_description.h"
#include "keyboard/pictures.h"
#include "tests/unit/keyboard_fixture.h"

namespace {

std::string ExpectedHandlerName(std::string_view control) {
  return control == "Button75" ? "EscClick" : std::string(control) + "Click";
}

TEST(FormDescription, NamesEveryControlOnceWithItsOwnHandler) {
  std::set<std::string_view> names;
  std::set<std::string_view> handlers;
  for (const ControlDescription& row : FormDescription()) {
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    const bool clickable = row.top + row.height <= FormWindowDescription().clientHeight;
    if (row.onClick != nullptr) {
      EXPECT_EQ(row.handlerName, ExpectedHandlerName(row.name));
      EXPECT_TRUE(handlers.insert(row.handlerName).second) << row.handlerName;
    }
    const bool isKey =
        row.name.starts_with("Button") || row.name.starts_with("SpeedButton") || row.groupIndex > 0;
    // Every key that can be seen can be clicked, and the only key that cannot is Button87.
    if (isKey) {
      EXPECT_EQ(row.onClick != nullptr, clickable) << row.name;
    }
  }
  EXPECT_EQ(handlers.size(), 104u);
  EXPECT_FALSE(names.contains("Button1"));
}

// Colours as 0x00BBGGRR, a system colour as its index with the top bit set: written out here so
// that a changed constant in the toolkit shows too.
constexpr TColor kMaroon = 0x000080;
constexpr TColor kHighlightColor = 0x8000000D;
constexpr TColor kWindowTextColor = 0x80000008;

TEST_F(KeyboardTest, TheWindowHasItsTitlePlaceColourAndFont) {
  Start();
  const TForm1& form = *copy.form;
  EXPECT_EQ(form.Caption, "On-Screen Keyboard");
  EXPECT_EQ(std::tie(form.Left, form.Top, form.ClientWidth, form.ClientHeight),
            std::make_tuple(234, 527, 603, 179));
  EXPECT_EQ(form.Color, kHighlightColor);
  EXPECT_TRUE(form.StayOnTop);
  // A negative height asks for the characters' height without the internal leading (8 points at
  // 96 dpi); a positive one would ask for the whole cell and draw every legend smaller.
  EXPECT_EQ(form.FontName, "MS Sans Serif");
  EXPECT_EQ(form.FontHeight, -11);
  EXPECT_EQ(form.FontColor, kWindowTextColor);
}

TEST_F(KeyboardTest, EveryControlStartsPlainAndUpWithTheCursorAndTabOrderOfItsKind) {
  Start();
  const TForm1& form = *copy.form;
  ASSERT_EQ(form.Controls().size(), 113u);
  std::map<std::string_view, int> kinds;
  int tabOrder = 0;  // the push buttons take the tab order in the order they were laid out
  for (const ControlRef& ref : form.Controls()) {
    const std::string_view name = ControlOf(ref).Name();
    SCOPED_TRACE(name);
    ++kinds[copy.KindOf(name)];
    if (auto* const* button = std::get_if<TButton*>(&ref)) {
      EXPECT_EQ((*button)->Cursor, name == "Button87" ? TCursor::crDefault : TCursor::crHandPoint);
      EXPECT_EQ((*button)->TabOrder, tabOrder++);
      EXPECT_EQ((*button)->ParentFont, name != "Button59");
    }
    EXPECT_FALSE(copy.Down(name));
    if (const TCaptionControl* caption = CaptionControlOf(ref)) {
      EXPECT_EQ(caption->FontStyle(), FontStyleSet::Plain);
    }
  }
  EXPECT_EQ(
      kinds,
      (std::map<std::string_view, int>{
          {"TButton", 92}, {"TSpeedButton", 13}, {"TShape", 3}, {"TLabel", 4}, {"TImage", 1}}));
}

// The thirteen speed buttons: the six modifier toggles, each in a group of its own and allowed
// to come up again, and the seven picture keys, which never stay down.
TEST_F(KeyboardTest, EachSpeedButtonIsAToggleOrShowsItsPicture) {
  struct ExpectedSpeedButton {
    const char* name;
    int groupIndex;
    bool allowAllUp;
    const Picture* glyph;
  };
  const ExpectedSpeedButton cases[] = {
      {"LeftShift", 1, true, nullptr},
      {"Rshift", 2, true, nullptr},
      {"Lctrl", 3, true, nullptr},
      {"Lalt", 4, true, nullptr},
      {"Ralt", 5, true, nullptr},
      {"Rctrl", 6, true, nullptr},
      {"SpeedButton1", 0, false, &kWindowsLogoGlyph},
      {"SpeedButton2", 0, false, &kWindowsLogoGlyph},
      {"SpeedButton3", 0, false, &kMenuGlyph},
      {"SpeedButton4", 0, false, &kUpArrowGlyph},
      {"SpeedButton5", 0, false, &kLeftArrowGlyph},
      {"SpeedButton6", 0, false, &kDownArrowGlyph},
      {"SpeedButton7", 0, false, &kRightArrowGlyph},
  };
  Start();
  for (const ExpectedSpeedButton& expected : cases) {
    SCOPED_TRACE(expected.name);
    const TSpeedButton& button = copy.As<TSpeedButton>(expected.name);
    EXPECT_EQ(button.GroupIndex, expected.groupIndex);
    EXPECT_EQ(button.AllowAllUp, expected.allowAllUp);
    EXPECT_EQ(button.Glyph, expected.glyph);
  }
  EXPECT_EQ(copy.As<TImage>("Image1").Image, &kLogoPicture);
}

TEST_F(KeyboardTest, TheLampsAreOutlinedInMaroon) {
  Start();
  for (const char* lamp : {"Shape1", "Shape2", "Shape3"}) {
    EXPECT_EQ(copy.As<TShape>(lamp).PenColor, kMaroon) << lamp;
  }
}

TEST_F(KeyboardTest, TwinPageLegendsTheBlankSpaceBarAndTheBackslashShowAtStartUp) {
  Start();
  EXPECT_EQ(copy.Caption("Button33"), "pup");  // Page Up, beside "pdn"
  EXPECT_EQ(copy.Caption("Button54"), "pdn");
  EXPECT_EQ(copy.Caption("Button95"), "");
  EXPECT_EQ(copy.Caption("Button17"), "`");
  EXPECT_EQ(copy.Caption("Button51"), "\\");
  EXPECT_EQ(copy.Caption("Button87"), "\\");
  EXPECT_EQ(copy.Caption("Label1"), "lumet V1.0");
}

TEST(SpeedButton, AToggleFlipsDownBeforeItsHandlerRunsAndAPlainOneNeverStaysDown) {
  TSpeedButton toggle("toggle");
  toggle.GroupIndex = 1;
  toggle.AllowAllUp = true;
  std::vector<bool> seen;
  toggle.OnClick = [&] { seen.push_back(toggle.Down()); };
  toggle.Click();
  toggle.Click();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));

  TSpeedButton glyphKey("glyph");
  glyphKey.OnClick = [&] { seen.push_back(glyphKey.Down()); };
  glyphKey.Click();
  EXPECT_FALSE(seen.back());
}

TEST_F(KeyboardTest, FormCreateReplacesTheWholeExtendedStyleWithNoActivate) {
  Start();
  const auto& window = desktop.windows.at(copy.host.formWindow);
  EXPECT_EQ(window.exStyle, kWsExNoActivate);
  EXPECT_FALSE(window.visible);  // shown only when the loop starts
}

}  // namespace
