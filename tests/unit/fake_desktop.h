#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "toolkit/application_host.h"
#include "toolkit/window_services.h"

// One desktop shared by the copies of the program a test starts: its named tokens and its
// top-level windows, with a log of every call the copies made.
struct FakeDesktop {
  struct Window {
    std::string className;
    std::string text;
    bool iconic = false;
    bool visible = false;
    long exStyle = 0;
  };

  std::set<std::string> tokens;
  std::set<std::string> unopenableTokens;  // exist, but belong to someone who denies access
  std::map<WindowHandle, Window> windows;
  WindowHandle top = 0;
  std::vector<std::string> calls;
  WindowHandle nextHandle = 0x100;

  WindowHandle AddWindow(const std::string& className, const std::string& text);
};

class FakeWindowServices : public WindowServices {
 public:
  explicit FakeWindowServices(FakeDesktop& desktop) : desktop_(desktop) {}

  TokenHandle CreateMutexA(const void* attributes, bool initialOwner, const char* name) override;
  std::uint32_t GetLastError() override { return lastError_; }
  bool SetWindowTextA(WindowHandle window, const char* text) override;
  std::string GetWindowTextA(WindowHandle window) override;
  WindowHandle FindWindowA(const char* className, const char* windowName) override;
  bool IsIconic(WindowHandle window) override;
  bool ShowWindow(WindowHandle window, int command) override;
  bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int cx, int cy,
                    unsigned flags) override;
  long SetWindowLongA(WindowHandle window, int index, long value) override;

 private:
  FakeDesktop& desktop_;
  std::uint32_t lastError_ = 0;
};

// One copy's application object host: its application window, the form window and a loop that
// only records what it was asked to do.
class FakeHost : public ApplicationHost {
 public:
  explicit FakeHost(FakeDesktop& desktop);

  WindowHandle ApplicationWindow() override { return applicationWindow; }
  WindowHandle CreateFormWindow(TForm& form) override;
  void ShowFormWindow(TForm& form) override;
  void RunMessageLoop(TApplication& application) override;
  void PostQuit() override { quitPosted = true; }
  void ShowErrorMessage(const std::string& caption, const std::string& message) override;

  FakeDesktop& desktop;
  WindowHandle applicationWindow;
  WindowHandle formWindow = 0;
  bool formShown = false;
  bool quitPosted = false;
  bool quitPostedBeforeLoop = false;
  bool loopRan = false;
  std::vector<std::pair<std::string, std::string>> errors;  // caption, message
  // Runs inside the loop, standing in for the user's actions.
  std::function<void(TApplication&)> duringLoop;
};
