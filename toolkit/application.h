#pragma once

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "toolkit/application_host.h"
#include "toolkit/exception.h"
#include "toolkit/form.h"
#include "toolkit/input_services.h"
#include "toolkit/window_services.h"

// The class of the application object's own window, by which a second copy finds the first.
inline constexpr char kApplicationWindowClass[] = "TApplication";

// The application object: the title, the main form, the message loop and the standard
// exception report. It exists before program entry, and the forms reach the platform through it.
class TApplication {
 public:
  TApplication(ApplicationHost& host, WindowServices& windows, InputServices& input)
      : host_(host), windows_(windows), input_(input) {}
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  ApplicationHost& Host() { return host_; }
  WindowServices& Windows() { return windows_; }
  InputServices& Input() { return input_; }

  void Initialize() {}

  // Sets `reference` before the constructor runs, as the guard inside the constructor reads the
  // form through it; then runs OnCreate. The first form created is the main form.
  template <class Form>
  void CreateForm(Form*& reference);

  // Shows the main form unless ShowMainForm was cleared, then runs the loop until terminated.
  void Run();
  // Queues the end of the loop; made before Run, it ends the loop as soon as it starts.
  void Terminate() { host_.PostQuit(); }

  WindowHandle Handle() { return host_.ApplicationWindow(); }
  // The application window's current text, so it reads empty once that text was emptied.
  std::string Title() { return windows_.GetWindowTextA(Handle()); }
  void SetTitle(const std::string& title) { windows_.SetWindowTextA(Handle(), title.c_str()); }
  bool ShowMainForm = true;

  TForm* MainForm() const { return mainForm_; }
  void ShowException(const Exception& exception);
  // Runs one event of the loop; what escapes it is reported and the loop goes on.
  void Dispatch(const std::function<void()>& event);
  // Called by a form once its OnClose has run: closing the main form ends the program.
  void FormClosed(TForm& form);

 private:
  ApplicationHost& host_;
  WindowServices& windows_;
  InputServices& input_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
};

template <class Form>
void TApplication::CreateForm(Form*& reference) {
  void* storage = ::operator new(sizeof(Form));
  reference = static_cast<Form*>(storage);
  try {
    new (storage) Form(*this);
  } catch (...) {
    reference = nullptr;
    ::operator delete(storage);
    throw;
  }
  forms_.emplace_back(reference);
  if (mainForm_ == nullptr) mainForm_ = reference;
  reference->DoCreate();
}
