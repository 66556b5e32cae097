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

  // Builds Form1 the way program entry does, without running the loop. ScanCode keeps what the
  // last test left: no handler may depend on it.
  void Start() {
    application.Initialize();
    application.CreateForm(Form1);
    form = Form1;
  }

  const ControlRef& Ref(std::string_view name) const {
    const ControlRef* control = form->FindControl(name);
    if (control == nullptr) throw std::invalid_argument(std::string(name));
    return *control;
  }
  TControl& Control(std::string_view name) const { return ControlOf(Ref(name)); }
  // The named control as the type it must have.
  template <class Typed>
  Typed& As(std::string_view name) const {
    if (auto* typed = std::get_if<Typed*>(&Ref(name))) return **typed;
    throw std::invalid_argument("not of that kind: " + std::string(name));
  }
  // A completed click, as the platform reports one.
  void Click(std::string_view name) const {
    if (!IsClickable(Ref(name))) throw std::invalid_argument("not clickable: " + std::string(name));
    ClickControl(Ref(name));
  }
  TCaptionControl& Captioned(std::string_view name) const {
    if (TCaptionControl* captioned = CaptionControlOf(Ref(name))) return *captioned;
    throw std::invalid_argument("no caption: " + std::string(name));
  }
  std::string Caption(std::string_view name) const { return Captioned(name).Caption(); }
  FontStyleSet Style(std::string_view name) const { return Captioned(name).FontStyle(); }
  TColor Lamp(std::string_view name) const { return As<TShape>(name).BrushColor(); }
  // Lets `peer` hear of every write to every control, in order.
  void WatchEveryControl(ControlPeer& peer) const {
    for (const ControlRef& control : form->Controls()) ControlOf(control).SetPeer(&peer);
  }
  // The toolkit class of the control, as the form designer names it ("TButton", ...).
  std::string_view KindOf(std::string_view name) const {
    constexpr std::string_view kKinds[] = {"TButton", "TSpeedButton", "TShape", "TLabel", "TImage"};
    static_assert(std::size(kKinds) == std::variant_size_v<ControlRef>);
    return kKinds[Ref(name).index()];
  }
  // GroupIndex and Down of a speed button; 0 and false for every other control.
  int GroupIndex(std::string_view name) const {
    auto* speedButton = std::get_if<TSpeedButton*>(&Ref(name));
    return speedButton != nullptr ? (*speedButton)->GroupIndex : 0;
  }
  bool Down(std::string_view name) const {
    auto* speedButton = std::get_if<TSpeedButton*>(&Ref(name));
    return speedButton != nullptr && (*speedButton)->Down();
  }

  SimulatedKeyboard keyboard;
  FakeWindowServices windows;
  FakeHost host;
  TApplication application{host, windows, keyboard};
  TForm1* form = nullptr;
};

class KeyboardTest : public testing::Test {
 protected:
  void TearDown() override { Form1 = nullptr; }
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
