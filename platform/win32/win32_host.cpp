#include "platform/win32/win32_host.h"

#include "platform/win32/win32_program_icon.h"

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
