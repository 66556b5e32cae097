// Host and main: the program's entry point, the application object's desktop (its window, the
// form windows, the message loop, the standard error report) and the program icon.

#include <memory>
#include <vector>

#include "keyboard/program_entry.h"
#include "platform/win32/resources/resource_ids.h"
#include "platform/win32/win32_application_window.h"
#include "platform/win32/win32_form_window.h"
#include "platform/win32/win32_input.h"
#include "platform/win32/win32_window_services.h"
#include "toolkit/application.h"
#include "toolkit/application_host.h"

namespace {

enum class IconSize { Large, Small };

// The program icon from the resources, at the size the system asks for (Windows picks the
// best of its images).
HICON LoadProgramIcon(HINSTANCE instance, IconSize size);

HICON LoadProgramIcon(HINSTANCE instance, IconSize size) {
  const bool large = size == IconSize::Large;
  return static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON,
                                       GetSystemMetrics(large ? SM_CXICON : SM_CXSMICON),
                                       GetSystemMetrics(large ? SM_CYICON : SM_CYSMICON),
                                       LR_DEFAULTCOLOR));
}

}  // namespace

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

Win32Host::Win32Host(HINSTANCE instance)
    : instance_(instance),
      applicationWindow_(instance, LoadProgramIcon(instance, IconSize::Large),
                         LoadProgramIcon(instance, IconSize::Small)) {
  Win32FormWindow::RegisterClass(instance, LoadProgramIcon(instance, IconSize::Large),
                                 LoadProgramIcon(instance, IconSize::Small));
}

WindowHandle Win32Host::ApplicationWindow() {
  return reinterpret_cast<WindowHandle>(applicationWindow_.Handle());
}

WindowHandle Win32Host::CreateFormWindow(TForm& form) {
  formWindows_.emplace_back(
      &form, std::make_unique<Win32FormWindow>(form, instance_, applicationWindow_.Handle()));
  return reinterpret_cast<WindowHandle>(formWindows_.back().second->Handle());
}

Win32FormWindow* Win32Host::WindowOf(const TForm& form) const {
  for (const auto& [owner, window] : formWindows_) {
    if (owner == &form) return window.get();
  }
  return nullptr;
}

void Win32Host::ShowFormWindow(TForm& form) {
  form.Handle();  // made here if nothing asked for it before
  if (Win32FormWindow* window = WindowOf(form)) {
    window->CreateControls();
    applicationWindow_.ShowWithMainForm(window->Handle());
    window->PaintControls();
  }
}

void Win32Host::RunMessageLoop(TApplication&) {
  // Nothing runs between messages: no timer, no polling, so an idle keyboard costs nothing.
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // The program is ending: the windows go now, while the controls they show still exist.
  applicationWindow_.ForgetMainForm();
  formWindows_.clear();
}

void Win32Host::ShowErrorMessage(const std::string& caption, const std::string& message) {
  MessageBoxA(applicationWindow_.Handle(), message.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // Screen readers reach the keys' accessible objects through COM on this, the only thread.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  Win32InputServices input;
  ReleaseHeldKeysOnCrash(input);
  Win32WindowServices windows;
  Win32Host host(instance);
  TApplication application(host, windows, input);
  const int exitCode = ProgramEntry(application);
  CoUninitialize();
  return exitCode;
}
