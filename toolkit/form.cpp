#include "toolkit/form.h"

#include "toolkit/application.h"

const ControlRef* TForm::FindControl(std::string_view name) const {
  for (const ControlRef& control : controls_) {
    if (ControlOf(control).Name() == name) return &control;
  }
  return nullptr;
}

WindowHandle TForm::Handle() {
  if (handle_ == 0) handle_ = owner_.Host().CreateFormWindow(*this);
  return handle_;
}

void TForm::Close() {
  if (OnClose) OnClose();
  owner_.FormClosed(*this);
}
