#include <gtest/gtest.h>

#include <stdexcept>

#include "keyboard/program_entry.h"
#include "tests/unit/keyboard_fixture.h"

namespace {

class ProgramEntryTest : public KeyboardTest {};

TEST_F(ProgramEntryTest, ANormalRunShowsTheWindowAndEndsWithZeroWhenClosed) {
  copy.host.duringLoop = [](TApplication& application) { application.MainForm()->Close(); };
  EXPECT_EQ(ProgramEntry(copy.application), 0);
  EXPECT_TRUE(copy.host.formShown);
  EXPECT_TRUE(copy.host.quitPosted);
  EXPECT_TRUE(copy.host.errors.empty());
  EXPECT_EQ(keyboard().Events().size(), 3u);  // the three key-ups
}

TEST_F(ProgramEntryTest, ASecondCopyEndsWithZeroWithoutShowingItsWindow) {
  desktop.tokens.insert("On-Screen Keyboard");
  EXPECT_EQ(ProgramEntry(copy.application), 0);
  EXPECT_FALSE(copy.host.formShown);
  EXPECT_TRUE(copy.host.quitPostedBeforeLoop);
}

// A host whose loop fails, standing in for a start-up failure of the platform.
struct ThrowingLoop : FakeHost {
  using FakeHost::FakeHost;
  std::function<void()> fail;
  void RunMessageLoop(TApplication&) override { fail(); }
};

TEST_F(KeyboardTest, AnExceptionThatEscapesIsReportedAndEndsWithOne) {
  struct Case {
    const char* name;
    std::function<void()> fail;
    const char* message;
  };
  const Case cases[] = {
      {"toolkit exception", [] { throw Exception("no window"); }, "no window"},
      {"other exception", [] { throw 42; }, ""},
      {"standard exception", [] { throw std::runtime_error("no font for the keys"); },
       "no font for the keys"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    FakeDesktop desktop;
    SimulatedKeyboard keyboard;
    FakeWindowServices windows(desktop);
    ThrowingLoop host(desktop);
    host.fail = row.fail;
    TApplication application(host, windows, keyboard);
    EXPECT_EQ(ProgramEntry(application), 1);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0],
              std::make_pair(std::string("On-Screen Keyboard"), std::string(row.message)));
  }
}

TEST_F(KeyboardTest, AnExceptionInAnEventIsReportedAndTheLoopGoesOn) {
  Start();
  int after = 0;
  copy.application.Dispatch([] { throw Exception("handler failed"); });
  copy.application.Dispatch([&] { ++after; });
  EXPECT_EQ(after, 1);
  ASSERT_EQ(copy.host.errors.size(), 1u);
  EXPECT_EQ(copy.host.errors[0].second, "handler failed");
}

}  // namespace
