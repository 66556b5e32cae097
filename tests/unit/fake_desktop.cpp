#include "tests/unit/fake_desktop.h"

#include "toolkit/application.h"

WindowHandle FakeDesktop::AddWindow(const std::string& className, const std::string& text) {
  const WindowHandle handle = nextHandle++;
  windows[handle] = {className, text};
  return handle;
}

TokenHandle FakeWindowServices::CreateMutexA(const void* attributes, bool initialOwner,
                                             const char* name) {
  // The arguments in full: a token taken with initial ownership, or given security attributes,
  // is another token than the one the program asks for.
  desktop_.calls.push_back(std::string("CreateMutexA(") + (attributes ? "attributes" : "null") +
                           ", " + (initialOwner ? "owned" : "not owned") + ", " + name + ")");
  if (desktop_.unopenableTokens.count(name) != 0) {
    lastError_ = kErrorAccessDenied;
    return 0;
  }
  lastError_ = desktop_.tokens.insert(name).second ? 0 : kErrorAlreadyExists;
  return 1;
}

bool FakeWindowServices::SetWindowTextA(WindowHandle window, const char* text) {
  desktop_.calls.push_back(std::string("SetWindowTextA ") + (text ? text : "(null)"));
  auto found = desktop_.windows.find(window);
  if (found == desktop_.windows.end()) return false;
  found->second.text = text ? text : "";
  return true;
}

std::string FakeWindowServices::GetWindowTextA(WindowHandle window) {
  auto found = desktop_.windows.find(window);
  return found == desktop_.windows.end() ? std::string() : found->second.text.substr(0, 255);
}

WindowHandle FakeWindowServices::FindWindowA(const char* className, const char* windowName) {
  desktop_.calls.push_back(std::string("FindWindowA ") + className + " " + windowName);
  for (const auto& [handle, window] : desktop_.windows) {
    if (window.className == className && window.text == windowName) return handle;
  }
  return 0;
}

bool FakeWindowServices::IsIconic(WindowHandle window) {
  desktop_.calls.push_back("IsIconic");
  return desktop_.windows[window].iconic;
}

bool FakeWindowServices::ShowWindow(WindowHandle window, int command) {
  desktop_.calls.push_back("ShowWindow " + std::to_string(command));
  if (command == kSwShowNoActivate) desktop_.windows[window].iconic = false;
  return true;
}

bool FakeWindowServices::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y,
                                      int cx, int cy, unsigned flags) {
  desktop_.calls.push_back("SetWindowPos " + std::to_string(insertAfter) + " " + std::to_string(x) +
                           " " + std::to_string(y) + " " + std::to_string(cx) + " " +
                           std::to_string(cy) + " " + std::to_string(flags));
  if (insertAfter == kHwndTop) desktop_.top = window;
  return true;
}

long FakeWindowServices::SetWindowLongA(WindowHandle window, int index, long value) {
  desktop_.calls.push_back("SetWindowLongA " + std::to_string(index) + " " + std::to_string(value));
  long previous = desktop_.windows[window].exStyle;
  if (index == kGwlExStyle) desktop_.windows[window].exStyle = value;
  return previous;
}

FakeHost::FakeHost(FakeDesktop& desktop)
    : desktop(desktop), applicationWindow(desktop.AddWindow("TApplication", "")) {}

WindowHandle FakeHost::CreateFormWindow(TForm& form) {
  // A topmost window created by the toolkit carries WS_EX_TOPMOST (8) and WS_EX_WINDOWEDGE.
  formWindow = desktop.AddWindow("TForm1", form.Caption);
  desktop.windows[formWindow].exStyle = 0x108;
  return formWindow;
}

void FakeHost::ShowFormWindow(TForm& form) {
  formShown = true;
  desktop.windows[form.Handle()].visible = true;
}

void FakeHost::RunMessageLoop(TApplication& application) {
  loopRan = true;
  quitPostedBeforeLoop = quitPosted;
  if (!quitPosted && duringLoop) duringLoop(application);
}

void FakeHost::ShowErrorMessage(const std::string& caption, const std::string& message) {
  errors.emplace_back(caption, message);
}
