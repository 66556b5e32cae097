#include <gtest/gtest.h>

#include "tests/unit/keyboard_fixture.h"

namespace {

// Default security, not owned: the token only has to exist while the first copy runs.
constexpr const char* kCreateToken = "CreateMutexA(null, not owned, On-Screen Keyboard)";

class SingleInstanceTest : public testing::Test {
 protected:
  void TearDown() override { Form1 = nullptr; }
  FakeDesktop desktop;
};

TEST_F(SingleInstanceTest, TheFirstCopyCreatesTheTokenAndRuns) {
  RunningCopy first(desktop);
  first.Start();
  EXPECT_EQ(desktop.calls,
            (std::vector<std::string>{"SetWindowTextA On-Screen Keyboard", kCreateToken,
                                      "SetWindowLongA -20 134217728"}));
  EXPECT_TRUE(desktop.tokens.contains("On-Screen Keyboard"));
  EXPECT_EQ(first.application.Title(), "On-Screen Keyboard");
  EXPECT_EQ(desktop.windows.at(first.host.applicationWindow).text, "On-Screen Keyboard");
  EXPECT_TRUE(first.application.ShowMainForm);
  EXPECT_FALSE(first.host.quitPosted);
  first.application.Run();
  EXPECT_TRUE(first.host.formShown);
}

struct SecondCopyCase {
  const char* name;
  bool firstMinimized;
  std::vector<std::string> surfacing;  // the calls after FindWindowA
};

class SecondCopyTest : public SingleInstanceTest,
                       public testing::WithParamInterface<SecondCopyCase> {};

TEST_P(SecondCopyTest, SurfacesTheRunningCopyAndEndsWithoutAWindow) {
  RunningCopy first(desktop);
  first.Start();
  desktop.windows[first.host.applicationWindow].iconic = GetParam().firstMinimized;
  desktop.calls.clear();

  RunningCopy second(desktop);
  second.Start();
  std::vector<std::string> expected = {"SetWindowTextA On-Screen Keyboard", kCreateToken,
                                       "SetWindowTextA (null)",
                                       "FindWindowA TApplication On-Screen Keyboard"};
  expected.insert(expected.end(), GetParam().surfacing.begin(), GetParam().surfacing.end());
  expected.push_back("SetWindowLongA -20 134217728");  // FormCreate still runs
  EXPECT_EQ(desktop.calls, expected);
  EXPECT_FALSE(desktop.windows[first.host.applicationWindow].iconic);
  EXPECT_EQ(second.application.Title(), "");
  EXPECT_FALSE(second.application.ShowMainForm);

  second.application.Run();
  EXPECT_TRUE(second.host.quitPostedBeforeLoop);
  EXPECT_FALSE(second.host.formShown);
}

INSTANTIATE_TEST_SUITE_P(Guard, SecondCopyTest,
                         testing::Values(
                             // Raised without activation and without waiting for the running
                             // copy: no move, no size, no activate, asynchronous (0x4013).
                             SecondCopyCase{
                                 "Visible", false, {"IsIconic", "SetWindowPos 0 0 0 0 0 16403"}},
                             // Restored without activation.
                             SecondCopyCase{"Minimized", true, {"IsIconic", "ShowWindow 4"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SingleInstanceTest, ATokenOfTheNameFromElsewhereKeepsTheProgramFromShowing) {
  for (bool unopenable : {false, true}) {
    SCOPED_TRACE(unopenable ? "access denied" : "exists");
    desktop.tokens.clear();
    desktop.unopenableTokens.clear();
    (unopenable ? desktop.unopenableTokens : desktop.tokens).insert("On-Screen Keyboard");
    RunningCopy copy(desktop);
    copy.Start();
    copy.application.Run();
    EXPECT_FALSE(copy.host.formShown);
    EXPECT_TRUE(copy.host.quitPostedBeforeLoop);
  }
}

TEST_F(SingleInstanceTest, AfterTheRunningCopyEndsTheNextStartRuns) {
  {
    RunningCopy first(desktop);
    first.Start();
  }
  desktop.tokens.clear();  // the token went with its process
  RunningCopy next(desktop);
  next.Start();
  EXPECT_TRUE(next.application.ShowMainForm);
  EXPECT_FALSE(next.host.quitPosted);
}

}  // namespace
