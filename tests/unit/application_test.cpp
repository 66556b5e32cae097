#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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
  // The close lets Alt, Shift and Left Ctrl up, each with its own scan code.
  EXPECT_EQ(Events(),
            (std::vector<KeyEvent>{Release(0x12, 0x38), Release(0x10, 0x2A), Release(0xA2, 0x1D)}));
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

// The error boxes shown, each as its title and its text.
using Reports = std::vector<std::pair<std::string, std::string>>;

// What fails, and the text the report shows: a standard exception by its what(), anything else
// with no text at all.
struct FailureCase {
  const char* name;
  std::function<void()> fail;
  const char* message;
};

const FailureCase kFailures[] = {
    {"toolkit exception", [] { throw Exception("no window"); }, "no window"},
    {"standard exception", [] { throw std::runtime_error("no font for the keys"); },
     "no font for the keys"},
    {"other exception", [] { throw 42; }, ""},
};

TEST_F(KeyboardTest, AnExceptionThatEscapesIsReportedAndEndsWithOne) {
  for (const FailureCase& row : kFailures) {
    SCOPED_TRACE(row.name);
    FakeDesktop desktop;
    SimulatedKeyboard keyboard;
    FakeWindowServices windows(desktop);
    ThrowingLoop host(desktop);
    host.fail = row.fail;
    TApplication application(host, windows, keyboard);
    EXPECT_EQ(ProgramEntry(application), 1);
    EXPECT_EQ(host.errors, (Reports{{"On-Screen Keyboard", row.message}}));
  }
}

TEST_F(KeyboardTest, AnExceptionInAnEventIsReportedAndTheLoopGoesOn) {
  Start();
  for (const FailureCase& row : kFailures) {
    SCOPED_TRACE(row.name);
    copy.host.errors.clear();
    int after = 0;
    copy.application.Dispatch(row.fail);
    copy.application.Dispatch([&] { ++after; });
    EXPECT_EQ(after, 1);
    EXPECT_EQ(copy.host.errors, (Reports{{"On-Screen Keyboard", row.message}}));
  }
}

}  // namespace
