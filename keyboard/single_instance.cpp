#include "keyboard/single_instance.h"

#include "toolkit/application.h"

void GuardSingleInstance(TApplication& application, const std::string& formCaption) {
  WindowServices& windows = application.Windows();
  application.SetTitle(formCaption);
  // One call both tests and creates, so two copies started together cannot both run. A token
  // that exists but cannot be opened still means another copy owns the name.
  const TokenHandle token = windows.CreateMutexA(nullptr, false, application.Title().c_str());
  const std::uint32_t error = windows.GetLastError();
  const bool anotherCopyRuns =
      error == kErrorAlreadyExists || (token == 0 && error == kErrorAccessDenied);
  if (!anotherCopyRuns) return;

  // Read before our own window's text is emptied, which also empties the title.
  const std::string title = application.Title();
  windows.SetWindowTextA(application.Handle(), nullptr);
  const WindowHandle running = windows.FindWindowA(kApplicationWindowClass, title.c_str());
  // Surfaced without being activated: the application the user types into keeps the
  // foreground and the focus, so the next click still types there. The raise is only posted to
  // the running copy's thread: one that does not answer (hung, stopped) must not hang this start.
  if (running != 0) {
    if (windows.IsIconic(running)) {
      windows.ShowWindow(running, kSwShowNoActivate);
    } else {
      windows.SetWindowPos(running, kHwndTop, 0, 0, 0, 0,
                           kSwpNoMove | kSwpNoSize | kSwpNoActivate | kSwpAsyncWindowPos);
    }
  }
  application.ShowMainForm = false;
  application.Terminate();
}
