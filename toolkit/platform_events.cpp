#include "toolkit/platform_events.h"

#include "toolkit/application.h"

void InputClick(TForm& form, const ControlRef& control) {
  form.Owner().Dispatch([&control] { ClickControl(control); });
}

void InputClose(TForm& form) {
  form.Owner().Dispatch([&form] { form.Close(); });
}

void InputLockStateChange(TForm& form) {
  form.Owner().Dispatch([&form] { form.DoLockStateChange(); });
}
