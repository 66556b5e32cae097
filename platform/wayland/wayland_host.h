#pragma once

#include <memory>

#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_form_surface.h"
#include "platform/wayland/wayland_input_services.h"
#include "platform/wayland/wayland_window_services.h"
#include "toolkit/application_host.h"

// The application object's desktop on Wayland: the keyboard's surface, and a message loop that
// sleeps in poll() until the compositor, a signal or another copy has something for it.
class WaylandHost : public ApplicationHost {
 public:
  WaylandHost(WaylandConnection& connection, WaylandInputServices& input,
              WaylandWindowServices& windows);
  WaylandHost(const WaylandHost&) = delete;
  WaylandHost& operator=(const WaylandHost&) = delete;
  ~WaylandHost() override;

  WindowHandle ApplicationWindow() override { return WaylandWindowServices::kApplicationWindow; }
  WindowHandle CreateFormWindow(TForm& form) override;
  void ShowFormWindow(TForm& form) override;
  void RunMessageLoop(TApplication& application) override;
  void PostQuit() override { quitRequested_ = true; }
  // Wayland has no standard message box; the report goes where a session collects errors.
  void ShowErrorMessage(const std::string& caption, const std::string& message) override;

 private:
  void WaitForInput(TApplication& application);

  WaylandConnection& connection_;
  WaylandInputServices& input_;
  WaylandWindowServices& windows_;
  std::unique_ptr<WaylandFormSurface> surface_;
  TForm* form_ = nullptr;
  int signalRead_ = -1;
  bool quitRequested_ = false;
};
