#include "platform/win32/win32_control_peer.h"

#include "platform/win32/win32_dpi_scaling.h"
#include "platform/win32/win32_key_button_peers.h"
#include "platform/win32/win32_static_control_peers.h"

Win32ControlPeer::~Win32ControlPeer() {
  control_.SetPeer(nullptr);
  if (window_ != nullptr) DestroyWindow(window_);
}

void Win32ControlPeer::CreateChild(HWND parent, const char* className, DWORD style,
                                   const std::string& text) {
  const RECT place =
      ScaleRect(control_.Left, control_.Top, control_.Width, control_.Height, appearance_.dpi);
  window_ = CreateWindowExA(
      0, className, text.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, place.left,
      place.top, place.right - place.left, place.bottom - place.top, parent, nullptr,
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)), nullptr);
  SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ApplyFont();
  control_.SetPeer(this);
}

void Win32ControlPeer::Place() {
  const RECT place =
      ScaleRect(control_.Left, control_.Top, control_.Width, control_.Height, appearance_.dpi);
  SetWindowPos(window_, nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ApplyFont();
  Repaint();
}

std::unique_ptr<Win32ControlPeer> CreateControlPeer(TControl& control, HWND parent,
                                                    const Win32FormAppearance& appearance) {
  std::unique_ptr<Win32ControlPeer> peer;
  switch (control.Kind()) {
    case ControlKind::Button:
      peer = std::make_unique<Win32PushButtonPeer>(static_cast<TButton&>(control), appearance);
      break;
    case ControlKind::SpeedButton:
      peer =
          std::make_unique<Win32SpeedButtonPeer>(static_cast<TSpeedButton&>(control), appearance);
      break;
    case ControlKind::Shape:
      peer = std::make_unique<Win32LampPeer>(static_cast<TShape&>(control), appearance);
      break;
    case ControlKind::Label:
      peer = std::make_unique<Win32LabelPeer>(static_cast<TLabel&>(control), appearance);
      break;
    case ControlKind::Image:
      peer = std::make_unique<Win32ImagePeer>(static_cast<TImage&>(control), appearance);
      break;
  }
  peer->Create(parent);
  return peer;
}

Win32ControlPeer* PeerOfWindow(HWND child) {
  return reinterpret_cast<Win32ControlPeer*>(GetWindowLongPtrA(child, GWLP_USERDATA));
}
