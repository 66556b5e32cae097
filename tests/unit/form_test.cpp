#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "keyboard/form_description.h"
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

TEST_F(KeyboardTest, TheFormIsBuiltFromItsDescription) {
  Start();
  TForm1& form = *copy.form;
  EXPECT_EQ(form.Caption, "On-Screen Keyboard");
  EXPECT_EQ(std::tie(form.Left, form.Top, form.ClientWidth, form.ClientHeight),
            std::make_tuple(234, 527, 603, 179));
  EXPECT_EQ(form.Color, clHighlight);
  EXPECT_TRUE(form.StayOnTop);
  ASSERT_EQ(form.Controls().size(), 113u);

  std::map<std::size_t, int> kinds;  // by the control's alternative in ControlRef
  int tabOrder = 0;
  for (size_t i = 0; i < form.Controls().size(); ++i) {
    const TControl& control = ControlOf(form.Controls()[i]);
    const ControlDescription& row = FormDescription()[i];
    SCOPED_TRACE(row.name);
    ++kinds[form.Controls()[i].index()];
    EXPECT_EQ(control.Name(), row.name);  // the row filled the field of that name
    EXPECT_EQ(std::tie(control.Left, control.Top, control.Width, control.Height),
              std::tie(row.left, row.top, row.width, row.height));
    const ControlRef& ref = form.Controls()[i];
    if (auto* const* button = std::get_if<TButton*>(&ref)) {
      EXPECT_EQ((*button)->Caption(), row.caption);
      EXPECT_EQ((*button)->Cursor,
                row.name == "Button87" ? TCursor::crDefault : TCursor::crHandPoint);
      EXPECT_EQ((*button)->TabOrder, tabOrder++);
      EXPECT_EQ((*button)->ParentFont, row.name != "Button59");
    }
    if (auto* const* speedButton = std::get_if<TSpeedButton*>(&ref)) {
      EXPECT_EQ((*speedButton)->AllowAllUp, (*speedButton)->GroupIndex > 0);
      EXPECT_EQ((*speedButton)->Glyph != nullptr, row.name.starts_with("SpeedButton"));
      EXPECT_FALSE((*speedButton)->Down());
    }
    if (const TCaptionControl* caption = CaptionControlOf(ref)) {
      EXPECT_EQ(caption->FontStyle(), FontStyleSet::Plain);
    }
  }
  EXPECT_EQ(kinds, (std::map<std::size_t, int>{{0, 92}, {1, 13}, {2, 3}, {3, 4}, {4, 1}}));
  EXPECT_NE(form.Image1.Image, nullptr);
}

TEST_F(KeyboardTest, TheModifierTogglesEachHaveAGroupOfTheirOwn) {
  Start();
  const std::pair<const char*, int> groups[] = {{"LeftShift", 1}, {"Rshift", 2}, {"Lctrl", 3},
                                                {"Lalt", 4},      {"Ralt", 5},   {"Rctrl", 6}};
  for (auto [name, group] : groups) {
    EXPECT_EQ(copy.GroupIndex(name), group) << name;
  }
  for (int n = 1; n <= 7; ++n) {
    const std::string name = "SpeedButton" + std::to_string(n);
    EXPECT_EQ(copy.GroupIndex(name), 0) << name;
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
