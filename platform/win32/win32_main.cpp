#include "keyboard/program_entry.h"
#include "platform/win32/win32_api.h"
#include "platform/win32/win32_held_keys_release.h"
#include "platform/win32/win32_host.h"
#include "platform/win32/win32_input_services.h"
#include "platform/win32/win32_window_services.h"
#include "toolkit/application.h"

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
