#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard/tavro1.h"
#include "keys/key_tap.h"
#include "tests/unit/fake_desktop.h"
#include "tests/unit/simulated_keyboard.h"
#include "toolkit/application.h"

// One copy of the program on a fake desktop, with its keyboard simulated. Set the keyboard up
// before Start(): FormCreate reads the lock states.
class RunningCopy {
 public:
  explicit RunningCopy(FakeDesktop& desktop) : windows(desktop), host(desktop) {}

  // Builds Form1 the way program entry does, without running the loop.
  void Start() {
    ScanCode = 0;
    Application = &application;
    application.Initialize();
    application.CreateForm(Form1);
    form = Form1;
  }

  TControl& Control(std::string_view name) const {
    TControl* control = form->FindControl(name);
    if (control == nullptr) throw std::invalid_argument(std::string(name));
    return *control;
  }
  // A completed click, as the platform reports one.
  void Click(std::string_view name) const {
    TControl& control = Control(name);
    if (auto* button = dynamic_cast<TButton*>(&control)) return button->Click();
    if (auto* speedButton = dynamic_cast<TSpeedButton*>(&control)) return speedButton->Click();
    throw std::invalid_argument("not clickable: " + std::string(name));
  }
  std::string Caption(std::string_view name) const {
    return dynamic_cast<TCaptionControl&>(Control(name)).Caption();
  }
  FontStyleSet Style(std::string_view name) const {
    return dynamic_cast<TCaptionControl&>(Control(name)).FontStyle();
  }
  TColor Lamp(std::string_view name) const {
    return dynamic_cast<TShape&>(Control(name)).BrushColor();
  }
  // Lets `peer` hear of every write to every control, in order.
  void WatchEveryControl(ControlPeer& peer) const {
    for (TControl* control : form->Controls()) control->SetPeer(&peer);
  }
  // The toolkit class of the control, as the form designer names it ("TButton", ...).
  std::string_view KindOf(std::string_view name) const {
    TControl& control = Control(name);
    if (dynamic_cast<TButton*>(&control)) return "TButton";
    if (dynamic_cast<TSpeedButton*>(&control)) return "TSpeedButton";
    if (dynamic_cast<TShape*>(&control)) return "TShape";
    if (dynamic_cast<TLabel*>(&control)) return "TLabel";
    if (dynamic_cast<TImage*>(&control)) return "TImage";
    throw std::invalid_argument("unknown kind: " + std::string(name));
  }
  // GroupIndex and Down of a speed button; 0 and false for every other control.
  int GroupIndex(std::string_view name) const {
    auto* speedButton = dynamic_cast<TSpeedButton*>(&Control(name));
    return speedButton != nullptr ? speedButton->GroupIndex : 0;
  }
  bool Down(std::string_view name) const {
    auto* speedButton = dynamic_cast<TSpeedButton*>(&Control(name));
    return speedButton != nullptr && speedButton->Down();
  }

  SimulatedKeyboard keyboard;
  FakeWindowServices windows;
  FakeHost host;
  TApplication application{host, windows, keyboard};
  TForm1* form = nullptr;
};

class KeyboardTest : public testing::Test {
 protected:
  void TearDown() override {
    Form1 = nullptr;
    Application = nullptr;
  }
  // Starts the copy and forgets what start-up read, so a test sees only its clicks.
  void Start() {
    copy.Start();
    keyboard().ClearLogs();
  }
  SimulatedKeyboard& keyboard() { return copy.keyboard; }
  void Click(std::string_view name) { copy.Click(name); }
  const std::vector<KeyEvent>& Events() { return keyboard().Events(); }

  FakeDesktop desktop;
  RunningCopy copy{desktop};
};

inline KeyEvent Press(KeyByte key, KeyByte scan, bool extended = false) {
  return {key, scan, extended ? 1u : 0u, 0};
}
inline KeyEvent Release(KeyByte key, KeyByte scan, bool extended = false) {
  return {key, scan, extended ? 3u : 2u, 0};
}
inline std::vector<KeyEvent> Tap(KeyByte key, KeyByte scan, bool extended = false) {
  return {Press(key, scan, extended), Release(key, scan, extended)};
}
