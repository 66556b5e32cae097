#include "platform/x11/x11_lock_refresh.h"

#include "keyboard/tavro1.h"

void RefreshLockStates(TForm& form) {
  auto* keyboard = dynamic_cast<TForm1*>(&form);
  if (keyboard == nullptr) return;
  form.Owner().Dispatch([keyboard] { keyboard->LockStateChanged(); });
}
