// What a click costs inside the program, from the control's Click() to the last key event,
// against a baseline of the bare two events a tap must send anyway. The ratio is what the
// handlers, the key map and the legend updates add.
#include <benchmark/benchmark.h>

#include "keyboard/tavro1.h"
#include "toolkit/application.h"
#include "toolkit/application_host.h"
#include "toolkit/window_services.h"

namespace {

class NullInput : public InputServices {
 public:
  void keybd_event(KeyByte key, KeyByte scan, KeyFlags flags, KeyExtraInfo) override {
    benchmark::DoNotOptimize(sink += key + scan + flags);
  }
  unsigned MapVirtualKeyA(unsigned code, unsigned) override { return code; }
  KeyState GetKeyState(int) override { return 1; }
  unsigned sink = 0;
};

class NullWindows : public WindowServices {
 public:
  TokenHandle CreateMutexA(const void*, bool, const char*) override { return 1; }
  std::uint32_t GetLastError() override { return 0; }
  bool SetWindowTextA(WindowHandle, const char* text) override {
    title = text ? text : "";
    return true;
  }
  std::string GetWindowTextA(WindowHandle) override { return title; }
  WindowHandle FindWindowA(const char*, const char*) override { return 0; }
  bool IsIconic(WindowHandle) override { return false; }
  bool ShowWindow(WindowHandle, int) override { return true; }
  bool SetWindowPos(WindowHandle, WindowHandle, int, int, int, int, unsigned) override {
    return true;
  }
  long SetWindowLongA(WindowHandle, int, long) override { return 0; }
  std::string title;
};

class NullHost : public ApplicationHost {
 public:
  WindowHandle ApplicationWindow() override { return 1; }
  WindowHandle CreateFormWindow(TForm&) override { return 2; }
  void ShowFormWindow(TForm&) override {}
  void RunMessageLoop(TApplication&) override {}
  void PostQuit() override {}
  void ShowErrorMessage(const std::string&, const std::string&) override {}
};

struct Keyboard {
  NullInput input;
  NullWindows windows;
  NullHost host;
  TApplication application{host, windows, input};
  Keyboard() { application.CreateForm(Form1); }
};

void BM_BareTap(benchmark::State& state) {
  NullInput input;
  for (auto _ : state) {
    input.keybd_event(0x45, 0x12, 0, 0);
    input.keybd_event(0x45, 0x12, 2, 0);
  }
}
BENCHMARK(BM_BareTap);

void BM_ClickLetter(benchmark::State& state) {
  static Keyboard keyboard;
  for (auto _ : state) Form1->Button41.Click();
}
BENCHMARK(BM_ClickLetter);

void BM_ClickKeypadDigit(benchmark::State& state) {
  static Keyboard keyboard;
  for (auto _ : state) Form1->Button55.Click();
}
BENCHMARK(BM_ClickKeypadDigit);

// The heaviest click: Shift writes all 48 legends.
void BM_ClickShift(benchmark::State& state) {
  static Keyboard keyboard;
  for (auto _ : state) Form1->LeftShift.Click();
}
BENCHMARK(BM_ClickShift);

}  // namespace

BENCHMARK_MAIN();
