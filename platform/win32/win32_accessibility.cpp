// Accessibility: an IAccessible laid over the system's standard proxy of each control window,
// answering from the control's facts at every question.

#include "platform/win32/win32_accessibility.h"

// Defines IID_IAccessible here: the import library's symbol of that name is a thunk into
// oleacc.dll, not the GUID.
#include <initguid.h>
#include <oleacc.h>

#include <atomic>

namespace {

bool IsSelf(const VARIANT& child) {
  return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

BSTR WideString(const std::string& text) {
  // The names are ASCII; each byte becomes one UTF-16 unit.
  std::wstring wide(text.begin(), text.end());
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// The standard proxy of the control's window, with the control's own facts laid over it.
class AccessibleControl final : public IAccessible {
 public:
  AccessibleControl(HWND window, IAccessible* standard) : window_(window), standard_(standard) {}
  AccessibleControl(const AccessibleControl&) = delete;
  AccessibleControl& operator=(const AccessibleControl&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const long left = --references_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: screen readers call the methods directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible: the facts the control gives, the standard answers for the rest.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    Win32AccessibleSource* source = Source();
    if (source == nullptr) return CO_E_OBJNOTCONNECTED;
    if (IsSelf(child)) {
      const Win32AccessibleFacts facts = source->AccessibleFacts();
      if (!facts.name.empty()) {
        *name = WideString(facts.name);
        return *name != nullptr ? S_OK : E_OUTOFMEMORY;
      }
    }
    return standard_->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    Win32AccessibleSource* source = Source();
    if (source == nullptr) return CO_E_OBJNOTCONNECTED;
    if (IsSelf(child)) {
      const Win32AccessibleFacts facts = source->AccessibleFacts();
      if (facts.value) {
        *value = WideString(*facts.value);
        return *value != nullptr ? S_OK : E_OUTOFMEMORY;
      }
    }
    return standard_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    Win32AccessibleSource* source = Source();
    if (source == nullptr) return CO_E_OBJNOTCONNECTED;
    if (IsSelf(child)) {
      const Win32AccessibleFacts facts = source->AccessibleFacts();
      if (facts.role) {
        role->vt = VT_I4;
        role->lVal = *facts.role;
        return S_OK;
      }
    }
    return standard_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    Win32AccessibleSource* source = Source();
    if (source == nullptr) return CO_E_OBJNOTCONNECTED;
    const HRESULT result = standard_->get_accState(child, state);
    if (SUCCEEDED(result) && IsSelf(child) && state->vt == VT_I4) {
      state->lVal |= source->AccessibleFacts().addedStates;
    }
    return result;
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    return standard_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override {
    return standard_->get_accChild(child, dispatch);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return standard_->get_accDescription(child, description);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return standard_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return standard_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    return standard_->get_accFocus(focus);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    return standard_->get_accSelection(selection);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return standard_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    return standard_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
    return standard_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return standard_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  ~AccessibleControl() { standard_->Release(); }

  Win32AccessibleSource* Source() const {
    return IsWindow(window_) ? AccessibleSourceOf(window_) : nullptr;
  }

  HWND window_;
  IAccessible* standard_;
  std::atomic<long> references_ = 1;
};

}  // namespace

std::optional<LRESULT> AnswerAccessibleObject(HWND control, WPARAM wParam, LPARAM lParam) {
  if (static_cast<LONG>(lParam) != OBJID_CLIENT || AccessibleSourceOf(control) == nullptr) {
    return std::nullopt;
  }
  IAccessible* standard = nullptr;
  if (FAILED(CreateStdAccessibleObject(control, OBJID_CLIENT, IID_IAccessible,
                                       reinterpret_cast<void**>(&standard)))) {
    return std::nullopt;
  }
  auto* accessible = new AccessibleControl(control, standard);
  const LRESULT result = LresultFromObject(IID_IAccessible, wParam, accessible);
  accessible->Release();
  return result;
}

void NotifyAccessibleChange(HWND control, DWORD event) {
  NotifyWinEvent(event, control, OBJID_CLIENT, CHILDID_SELF);
}
