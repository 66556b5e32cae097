// The keys the keyboard sends on X11: see x11_keyboard_input.h.
#include "platform/x11/x11_keyboard_input.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>

#include "keys/pc_scan_codes.h"
#include "platform/x11/x11_connection.h"

bool X11HeldModifiers::IsModifier(KeyByte virtualKey) {
  return std::find(kKeysTheTogglesHold.begin(), kKeysTheTogglesHold.end(), virtualKey) !=
         kKeysTheTogglesHold.end();
}

X11HeldModifiers::Slot* X11HeldModifiers::SlotOf(KeyByte virtualKey) {
  for (Slot& slot : slots_) {
    if (slot.virtualKey == virtualKey) return &slot;
  }
  return nullptr;
}

bool X11HeldModifiers::IsHeld(KeyByte virtualKey) const {
  return std::any_of(slots_.begin(), slots_.end(), [virtualKey](const Slot& slot) {
    return slot.virtualKey == virtualKey && slot.held;
  });
}

// A second press of a held key changes nothing: the two toggles of a pair hold one key, which the
// core lets go only with the last of them.
void X11HeldModifiers::Press(KeyByte virtualKey, KeyCode keycode) {
  Slot* slot = SlotOf(virtualKey);
  if (slot == nullptr || slot->held) return;
  slot->held = true;
  slot->keycode = keycode;
  if (!pointerInside_ && virtualKey != vk::Menu) PressInServer(*slot);
}

// A release of a key the server does not hold from us is not sent: it could only be taken for
// the release of a physical key.
void X11HeldModifiers::Release(KeyByte virtualKey) {
  Slot* slot = SlotOf(virtualKey);
  if (slot == nullptr) return;
  slot->held = false;
  if (slot->inServer) ReleaseInServer(*slot);
}

void X11HeldModifiers::BeforeKeyPress() {
  if (!aroundKey_) {
    aroundKey_ = true;
    HoldInServer(true);
  }
  altAlone_ = false;
}

void X11HeldModifiers::AfterKeyRelease() {
  if (!aroundKey_) return;
  aroundKey_ = false;
  LetGoInServer(pointerInside_);
}

void X11HeldModifiers::TellWatchdog() {
  if (watchdog_ == nullptr) return;
  for (const Slot& slot : slots_) {
    if (slot.inServer) watchdog_->BeforeKeyDown(slot.keycode);
  }
}

void X11HeldModifiers::SetPointerInside(bool inside) {
  if (inside == pointerInside_) return;
  pointerInside_ = inside;
  if (aroundKey_) return;
  if (inside) {
    LetGoInServer(true);
  } else {
    HoldInServer(false);
  }
}

void X11HeldModifiers::HoldInServer(bool withAlt) {
  for (Slot& slot : slots_) {
    if (slot.held && !slot.inServer && (withAlt || slot.virtualKey != vk::Menu)) {
      PressInServer(slot);
    }
  }
}

void X11HeldModifiers::LetGoInServer(bool all) {
  for (auto slot = slots_.rbegin(); slot != slots_.rend(); ++slot) {
    if (slot->inServer && (all || slot->virtualKey == vk::Menu)) ReleaseInServer(*slot);
  }
}

void X11HeldModifiers::PressInServer(Slot& slot) {
  const bool othersHeld =
      std::any_of(slots_.begin(), slots_.end(), [](const Slot& other) { return other.inServer; });
  if (slot.virtualKey == vk::Menu) {
    altAlone_ = !othersHeld;
  } else {
    altAlone_ = false;
  }
  Send(slot.keycode, true);
  slot.inServer = true;
}

// Applications take an Alt pressed and released with nothing between for a request to open
// their menu bar. A Ctrl tap between, which no application acts on, makes it a chord.
void X11HeldModifiers::ReleaseInServer(Slot& slot) {
  if (slot.virtualKey == vk::Menu && altAlone_) {
    const KeyCode ctrl = keycodes_.For(vk::LControl, false);
    if (ctrl != 0) {
      Send(ctrl, true);
      Send(ctrl, false);
    }
    altAlone_ = false;
  }
  Send(slot.keycode, false);
  slot.inServer = false;
}

void X11HeldModifiers::Send(KeyCode keycode, bool press) {
  if (keycode == 0) return;
  if (press && watchdog_ != nullptr) watchdog_->BeforeKeyDown(keycode);
  XTestFakeKeyEvent(display_, keycode, press ? True : False, CurrentTime);
  // The watchdog forgets a key only once the server has taken its release: a release still in
  // the socket when the keyboard ends is lost with the connection.
  if (!press && watchdog_ != nullptr) {
    XSync(display_, False);
    watchdog_->AfterKeyUp(keycode);
  } else {
    XFlush(display_);
  }
}

X11PointerPresence::X11PointerPresence(Display* display, Window window, int width, int height,
                                       std::function<void(bool)> changed)
    : display_(display),
      window_(window),
      root_(DefaultRootWindow(display)),
      frame_(window),
      width_(width),
      height_(height),
      changed_(std::move(changed)) {}

// The frame is the window's ancestor that is a child of the root; without a window manager it
// is the window itself.
void X11PointerPresence::FindFrame() {
  Window current = window_;
  for (;;) {
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, current, &root, &parent, &children, &count)) break;
    if (children != nullptr) XFree(children);
    if (parent == root || parent == None) break;
    current = parent;
  }
  frame_ = current;
  if (frame_ != window_) XSelectInput(display_, frame_, EnterWindowMask | LeaveWindowMask);
}

void X11PointerPresence::Update() {
  if (reparented_) {
    reparented_ = false;
    FindFrame();
  }
  Window root = None;
  Window child = None;
  int rootX = 0;
  int rootY = 0;
  int x = 0;
  int y = 0;
  unsigned mask = 0;
  const bool sameScreen =
      XQueryPointer(display_, root_, &root, &child, &rootX, &rootY, &x, &y, &mask);
  Set(sameScreen && child != None && child == frame_);
}

void X11PointerPresence::Set(bool inside) {
  if (inside == inside_) return;
  inside_ = inside;
  changed_(inside);
}

void X11PointerPresence::CatchUp() {
  if (reparented_) Update();
}

void X11PointerPresence::Observe(const XEvent& event) {
  const Window window = event.xany.window;
  switch (event.type) {
    case ReparentNotify:
      if (event.xreparent.window == window_) reparented_ = true;
      break;
    case EnterNotify:
    case LeaveNotify:
      // Into or out of a child (the hand-cursor areas, or the window within its frame): the
      // pointer is as inside as it was, and a clicking user crosses those with every key.
      if ((window == window_ || window == frame_) && event.xcrossing.detail != NotifyInferior) {
        Update();
      }
      break;
    case ButtonPress:
      if (window == window_) Set(true);
      break;
    case ButtonRelease:
      // Released over the window itself, the pointer is inside; only elsewhere is the server
      // asked, so a fast clicker's releases cost no round trip each.
      if (window == window_) {
        const XButtonEvent& release = event.xbutton;
        const bool over = release.same_screen && release.x >= 0 && release.y >= 0 &&
                          release.x < width_ && release.y < height_;
        if (over) {
          Set(true);
        } else {
          Update();
        }
      }
      break;
    case UnmapNotify:
      if (event.xunmap.window == window_) Set(false);
      break;
    default:
      break;
  }
}

namespace {

constexpr KeyState kHeldBits = static_cast<KeyState>(0xFF80);

}  // namespace

void X11InputServices::ReplaceWatchdog() {
  if (watchdog_ == nullptr) return;
  if (watchdog_->Replace()) held_.TellWatchdog();
}

// The keyboard's events are selected before it is read: a change after the read is told.
X11InputServices::X11InputServices(Display* display, X11Watchdog* watchdog)
    : display_(display), locks_(display), watchdog_(watchdog) {
  const X11XkbCodes xkb = XkbCodes(display_);
  xkbEventBase_ = xkb.eventBase;
  if (xkb.opcode != 0) {
    XkbSelectEvents(display_, XkbUseCoreKbd,
                    XkbNewKeyboardNotifyMask | XkbMapNotifyMask | XkbIndicatorStateNotifyMask,
                    XkbNewKeyboardNotifyMask | XkbMapNotifyMask | XkbIndicatorStateNotifyMask);
    // The release of a lock key: a lock changed while its key was down read as neither on nor
    // off, and now reads as one of them. And a switch of the group (the layout of a two-layout
    // keymap), which moves the letters.
    XkbSelectEventDetails(display_, XkbUseCoreKbd, XkbStateNotify, XkbAllStateComponentsMask,
                          XkbModifierBaseMask | XkbGroupStateMask);
  }
  start_.emplace(display_, true);
}

void X11InputServices::TakeStart() {
  if (!start_) return;
  const X11KeyboardReading keyboard = start_->Take();
  start_.reset();
  keycodes_ = X11Keycodes::Resolve(keyboard);
  locks_.Start(keyboard);
  keys_ = keyboard.keys;
}

// libXtst sets up its view of the display on its first call; made here, the first key a user
// sends does not wait for it.
void X11InputServices::PrepareToSend() {
  if (preparedToSend_) return;
  preparedToSend_ = true;
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  XTestQueryExtension(display_, &event, &error, &major, &minor);
}

X11InputServices::~X11InputServices() {
  for (std::size_t keycode = 0; keycode < pressed_.size(); ++keycode) {
    if (pressed_[keycode]) {
      XTestFakeKeyEvent(display_, static_cast<unsigned>(keycode), False, CurrentTime);
    }
  }
  XFlush(display_);
}

void X11InputServices::keybd_event(KeyByte bVk, KeyByte /*bScan*/, KeyFlags dwFlags,
                                   KeyExtraInfo /*dwExtraInfo*/) {
  TakeStart();
  const KeyCode keycode = keycodes_.For(bVk, (dwFlags & kKeyEventExtendedKey) != 0);
  if (keycode == 0) return;
  const bool press = (dwFlags & kKeyEventKeyUp) == 0;
  keys_.reset();
  locks_.KeySent(bVk, press);
  if (X11HeldModifiers::IsModifier(bVk)) {
    if (press) {
      held_.Press(bVk, keycode);
    } else {
      held_.Release(bVk);
    }
    return;
  }
  if (press) held_.BeforeKeyPress();
  XTestFakeKeyEvent(display_, keycode, press ? True : False, CurrentTime);
  // A key-down goes out with the key-up that follows it, or when the loop next waits, so a
  // keyboard killed between the two sends neither instead of leaving a typed key down.
  if (!press) XFlush(display_);
  pressed_[keycode] = press;
  if (!press) held_.AfterKeyRelease();
}

void X11InputServices::KeymapChanged() {
  keys_.reset();
  const X11KeyboardReading keyboard = ReadKeyboard(display_, false);
  keycodes_ = X11Keycodes::Resolve(keyboard);
  locks_.KeymapChanged(keyboard);
}

bool X11InputServices::HandleEvent(XEvent& event) {
  TakeStart();
  keys_.reset();
  if (event.type == MappingNotify) {
    XRefreshKeyboardMapping(&event.xmapping);
    if (event.xmapping.request != MappingPointer) KeymapChanged();
    return true;
  }
  if (xkbEventBase_ < 0 || event.type != xkbEventBase_) return false;
  const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
  switch (xkb.any.xkb_type) {
    case XkbNewKeyboardNotify:
    case XkbMapNotify:
      if (xkb.any.xkb_type == XkbMapNotify) {
        XkbRefreshKeyboardMapping(const_cast<XkbMapNotifyEvent*>(&xkb.map));
      }
      KeymapChanged();
      break;
    case XkbIndicatorStateNotify:
      locks_.IndicatorsChanged(xkb.indicators.changed);
      break;
    case XkbStateNotify:
      if ((xkb.state.changed & XkbGroupStateMask) != 0) {
        keycodes_ = X11Keycodes::Resolve(ReadKeyboard(display_, false));
      }
      if ((xkb.state.changed & XkbModifierBaseMask) != 0 && xkb.state.event_type == KeyRelease) {
        locks_.KeyReleased(xkb.state.keycode, keycodes_);
      }
      break;
    default:
      break;
  }
  return true;
}

unsigned X11InputServices::MapVirtualKeyA(unsigned uCode, unsigned uMapType) {
  if (uMapType != kMapVirtualKeyToScanCode || uCode > 0xFF) return 0;
  return PcScanCode(static_cast<KeyByte>(uCode));
}

KeyState X11InputServices::GetKeyState(int nVirtKey) {
  if (nVirtKey < 0 || nVirtKey > 0xFF) return 0;
  TakeStart();
  const auto virtualKey = static_cast<KeyByte>(nVirtKey);
  const KeyState on = locks_.IsOn(virtualKey, Keys().indicators) ? 1 : 0;
  const KeyCode keycode = keycodes_.For(virtualKey, false);
  if (held_.IsHeld(virtualKey) || (keycode != 0 && IsHeld(keycode)))
    return static_cast<KeyState>(kHeldBits | on);
  return on;
}

bool X11InputServices::IsHeld(KeyCode keycode) {
  return (Keys().down[keycode / 8] & (1 << (keycode % 8))) != 0;
}

const X11KeyState& X11InputServices::Keys() {
  if (!keys_) keys_ = ReadKeyState(display_);
  return *keys_;
}
