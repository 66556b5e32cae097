#include "platform/win32/win32_control_peer.h"

#include "platform/win32/win32_dpi_scaling.h"
#include "platform/win32/win32_key_button_peers.h"
#include "platform/win32/win32_static_control_peers.h"

Win32ControlPeer::~Win32ControlPeer() {
  control_.SetPeer(nullptr);
  if (window_ != nullptr) {
    // A screen reader that asks from now on finds the control gone.
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void Win32ControlPeer::CreateChild(HWND parent, const char* className, DWORD style,
                                   const std::string& text) {
  const RECT place = Fitted(
      ScaleRect(control_.Left, control_.Top, control_.Width, control_.Height, appearance_.dpi));
  window_ = CreateWindowExA(
      0, className, text.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, place.left,
      place.top, place.right - place.left, place.bottom - place.top, parent, nullptr,
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)), nullptr);
  SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ServeAccessibleObject(window_);
  ApplyFont();
  control_.SetPeer(this);
}

Win32AccessibleFacts Win32ControlPeer::AccessibleFacts() const {
  Win32AccessibleFacts facts;
  facts.name = std::string(control_.AccessibleName);
  return facts;
}

void Win32ControlPeer::Place() {
  const RECT place = Fitted(
      ScaleRect(control_.Left, control_.Top, control_.Width, control_.Height, appearance_.dpi));
  SetWindowPos(window_, nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ApplyFont();
  Repaint();
}

std::unique_ptr<Win32ControlPeer> CreateControlPeer(const ControlRef& control, HWND parent,
                                                    const Win32FormAppearance& appearance,
                                                    TForm& form) {
  struct Creation {
    const Win32FormAppearance& appearance;
    TForm& form;
    std::unique_ptr<Win32ControlPeer> operator()(TButton* button) const {
      return std::make_unique<Win32PushButtonPeer>(*button, appearance, form);
    }
    std::unique_ptr<Win32ControlPeer> operator()(TSpeedButton* button) const {
      return std::make_unique<Win32SpeedButtonPeer>(*button, appearance, form);
    }
    std::unique_ptr<Win32ControlPeer> operator()(TShape* lamp) const {
      return std::make_unique<Win32LampPeer>(*lamp, appearance);
    }
    std::unique_ptr<Win32ControlPeer> operator()(TLabel* label) const {
      return std::make_unique<Win32LabelPeer>(*label, appearance);
    }
    std::unique_ptr<Win32ControlPeer> operator()(TImage* image) const {
      return std::make_unique<Win32ImagePeer>(*image, appearance);
    }
  };
  std::unique_ptr<Win32ControlPeer> peer = std::visit(Creation{appearance, form}, control);
  peer->Create(parent);
  return peer;
}

Win32ControlPeer* PeerOfWindow(HWND child) {
  // Only the form's children carry a peer; the form window itself keeps its owner there.
  if ((GetWindowLongPtrA(child, GWL_STYLE) & WS_CHILD) == 0) return nullptr;
  return reinterpret_cast<Win32ControlPeer*>(GetWindowLongPtrA(child, GWLP_USERDATA));
}
