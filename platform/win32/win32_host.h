#pragma once

#include <memory>
#include <vector>

#include "app/application_host.h"
#include "platform/win32/application_window.h"
#include "platform/win32/form_window.h"
#include "platform/win32/win32_api.h"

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
  FormWindow* WindowOf(const TForm& form) const;

  HINSTANCE instance_;
  ::ApplicationWindow applicationWindow_;
  std::vector<std::pair<const TForm*, std::unique_ptr<FormWindow>>> formWindows_;
};
