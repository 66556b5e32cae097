#pragma once

#include <memory>
#include <vector>

#include "platform/win32/win32_api.h"
#include "platform/win32/win32_application_window.h"
#include "platform/win32/win32_form_window.h"
#include "toolkit/application_host.h"

// The application object's desktop: its window, the form windows, the message loop and the
// standard error report.
class Win32Host final : public ApplicationHost {
 public:
  explicit Win32Host(HINSTANCE instance);

  WindowHandle ApplicationWindow() override;
  WindowHandle CreateFormWindow(TForm& form) override;
  void ShowFormWindow(TForm& form) override;
  void RunMessageLoop(TApplication& application) override;
  void PostQuit() override { PostQuitMessage(0); }
  void ShowErrorMessage(const std::string& caption, const std::string& message) override;

 private:
  Win32FormWindow* WindowOf(const TForm& form) const;

  HINSTANCE instance_;
  Win32ApplicationWindow applicationWindow_;
  std::vector<std::pair<const TForm*, std::unique_ptr<Win32FormWindow>>> formWindows_;
};
