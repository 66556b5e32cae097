#include "toolkit/application.h"

void TApplication::Run() {
  if (ShowMainForm && mainForm_ != nullptr) host_.ShowFormWindow(*mainForm_);
  host_.RunMessageLoop(*this);
}

void TApplication::ShowException(const Exception& exception) {
  host_.ShowErrorMessage(Title(), exception.Message());
}

void TApplication::Dispatch(const std::function<void()>& event) {
  try {
    event();
  } catch (const Exception& exception) {
    ShowException(exception);
  } catch (const std::exception& exception) {
    ShowException(Exception(exception.what()));
  } catch (...) {
    ShowException(Exception(""));
  }
}

void TApplication::FormClosed(TForm& form) {
  if (&form == mainForm_) Terminate();
}
