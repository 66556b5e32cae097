// Keyboard input on Wayland: the virtual keyboard or KWin's fake input, the keymap given to the
// virtual keyboard, the modifiers the toggles hold, and the locks' state kept by the layer.
#include "platform/wayland/wayland_input_services.h"

#include <fake-input-client.h>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <virtual-keyboard-unstable-v1-client.h>

#include <ctime>
#include <memory>
#include <stdexcept>

#include "keys/pc_scan_codes.h"
#include "keys/virtual_keys.h"
#include "platform/wayland/wayland_key_table.h"

namespace {

constexpr KeyState kHeldBits = static_cast<KeyState>(0xFF80);
// XKB keycodes are evdev codes plus 8.
constexpr std::uint32_t kXkbOffset = 8;

std::uint32_t NowMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// The modifiers a key sets in this keymap, found by pressing it (and for a lock, releasing it
// too) in a state of our own: under a layout where right Alt is AltGr the same question finds
// Mod5, and Num Lock is whichever modifier the keymap gives it.
std::uint32_t ModifiersOf(xkb_keymap* keymap, std::uint32_t evdev, bool lock) {
  xkb_state* state = xkb_state_new(keymap);
  if (state == nullptr) return 0;
  xkb_state_update_key(state, evdev + kXkbOffset, XKB_KEY_DOWN);
  if (lock) xkb_state_update_key(state, evdev + kXkbOffset, XKB_KEY_UP);
  const std::uint32_t mask =
      xkb_state_serialize_mods(state, lock ? XKB_STATE_MODS_LOCKED : XKB_STATE_MODS_DEPRESSED);
  xkb_state_unref(state);
  return mask;
}

int KeymapFile(const std::string& text) {
  const int fd = memfd_create("onscreen-keyboard-keymap", MFD_CLOEXEC);
  if (fd < 0) throw std::runtime_error("no memory file for the keymap");
  const char* data = text.c_str();
  std::size_t left = text.size() + 1;
  while (left > 0) {
    const ssize_t written = write(fd, data, left);
    if (written <= 0) {
      close(fd);
      throw std::runtime_error("the keymap could not be written");
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return fd;
}

}  // namespace

WaylandInputServices::WaylandInputServices(WaylandConnection& connection)
    : connection_(connection), context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
  if (context_ == nullptr) throw std::runtime_error("libxkbcommon could not start");
  connection_.OnKeymapChange([this] { SeatKeymapChanged(); });
}

WaylandInputServices::~WaylandInputServices() {
  connection_.OnKeymapChange(nullptr);
  for (std::uint32_t evdev = 0; evdev < pressed_.size(); ++evdev) {
    if (pressed_[evdev]) SendKey(evdev, false);
  }
  if (keyboard_ != nullptr) {
    SendModifiers(0);
    zwp_virtual_keyboard_v1_destroy(keyboard_);
  }
  connection_.Flush();
  xkb_context_unref(context_);
}

void WaylandInputServices::Start() {
  if (started_) return;
  started_ = true;
  if (connection_.virtualKeyboards() != nullptr) {
    keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
        connection_.virtualKeyboards(), connection_.seat());
    SeatKeymapChanged();
  } else if (connection_.fakeInput() != nullptr) {
    // KWin asks the user once whether this program may send input.
    org_kde_kwin_fake_input_authenticate(connection_.fakeInput(), "On-Screen Keyboard",
                                         "types the keys clicked on the on-screen keyboard");
  }
  connection_.Flush();
}

// Where the seat has no keyboard of its own yet, the keymap is the one the compositor would
// compile for a new keyboard: the XKB_DEFAULT_* settings, else the system's default layout.
void WaylandInputServices::SeatKeymapChanged() {
  if (keyboard_ == nullptr) return;
  const std::string& seat = connection_.SeatKeymap();
  if (!seat.empty()) {
    if (seat != uploaded_) UploadKeymap(seat, nullptr);
    return;
  }
  if (!uploaded_.empty()) return;
  const std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> fallback(
      xkb_keymap_new_from_names(context_, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS), xkb_keymap_unref);
  if (fallback == nullptr) throw std::runtime_error("no XKB keymap could be compiled");
  char* written = xkb_keymap_get_as_string(fallback.get(), XKB_KEYMAP_FORMAT_TEXT_V1);
  const std::string text = written != nullptr ? written : "";
  free(written);
  // Its text says what the compiled keymap says: it is not compiled a second time.
  if (!text.empty()) UploadKeymap(text, fallback.get());
}

void WaylandInputServices::UploadKeymap(const std::string& text, xkb_keymap* compiled) {
  xkb_keymap* keymap = compiled != nullptr ? compiled
                                           : xkb_keymap_new_from_string(
                                                 context_, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                 XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (keymap == nullptr) return;  // a keymap we cannot read is one we cannot reason about
  masks_.shift = ModifiersOf(keymap, KEY_LEFTSHIFT, false);
  masks_.control = ModifiersOf(keymap, KEY_LEFTCTRL, false);
  masks_.alt = ModifiersOf(keymap, KEY_LEFTALT, false);
  masks_.caps = ModifiersOf(keymap, KEY_CAPSLOCK, true);
  masks_.num = ModifiersOf(keymap, KEY_NUMLOCK, true);
  if (compiled == nullptr) xkb_keymap_unref(keymap);
  const int fd = KeymapFile(text);
  zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                 static_cast<std::uint32_t>(text.size() + 1));
  close(fd);
  uploaded_ = text;
  SendModifiers(0);
  connection_.Flush();
}

void WaylandInputServices::SendKey(std::uint32_t evdev, bool press) {
  const std::uint32_t state =
      press ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED;
  if (keyboard_ != nullptr) {
    zwp_virtual_keyboard_v1_key(keyboard_, NowMilliseconds(), evdev, state);
  } else if (connection_.fakeInput() != nullptr) {
    org_kde_kwin_fake_input_keyboard_key(connection_.fakeInput(), evdev, state);
  } else {
    return;
  }
  pressed_[evdev] = press;
}

// Fake input has no modifiers request: KWin follows the modifier keys it is sent.
void WaylandInputServices::SendModifiers(std::uint32_t depressed) {
  if (keyboard_ == nullptr || uploaded_.empty()) return;
  zwp_virtual_keyboard_v1_modifiers(keyboard_, depressed, 0, LockedMask(), 0);
}

std::uint32_t WaylandInputServices::HeldMask() const {
  return (shiftHeld_ ? masks_.shift : 0) | (controlHeld_ ? masks_.control : 0) |
         (altHeld_ ? masks_.alt : 0);
}

std::uint32_t WaylandInputServices::LockedMask() const {
  return (capsOn_ ? masks_.caps : 0) | (numOn_ ? masks_.num : 0);
}

bool* WaylandInputServices::HeldFlagOf(KeyByte virtualKey) {
  switch (virtualKey) {
    case vk::Shift:
      return &shiftHeld_;
    case vk::LControl:
      return &controlHeld_;
    case vk::Menu:
      return &altHeld_;
    default:
      return nullptr;
  }
}

// A toggle's Shift, Ctrl or Alt is held by the layer alone, and goes out around each other key
// as that key's modifier keys and the modifiers request, as a hand on a physical keyboard would
// hold them for that key; between keys nothing is held in the compositor, so no click on another
// window and no binding of the compositor sees a modifier the user cannot see held.
void WaylandInputServices::keybd_event(KeyByte bVk, KeyByte /*bScan*/, KeyFlags dwFlags,
                                       KeyExtraInfo /*dwExtraInfo*/) {
  Start();
  const bool press = (dwFlags & kKeyEventKeyUp) == 0;
  if (bool* held = HeldFlagOf(bVk)) {
    *held = press;
    return;
  }
  const std::uint32_t evdev = EvdevCodeOf(bVk, (dwFlags & kKeyEventExtendedKey) != 0);
  if (evdev == 0) return;
  if (press) {
    if (shiftHeld_) SendKey(KEY_LEFTSHIFT, true);
    if (controlHeld_) SendKey(KEY_LEFTCTRL, true);
    if (altHeld_) SendKey(KEY_LEFTALT, true);
    if (HeldMask() != 0) SendModifiers(HeldMask());
    SendKey(evdev, true);
    // Windows flips a lock on its key's press; so does the state kept here.
    bool* lock = bVk == vk::Capital   ? &capsOn_
                 : bVk == vk::NumLock ? &numOn_
                 : bVk == vk::Scroll  ? &scrollOn_
                                      : nullptr;
    if (lock != nullptr) {
      *lock = !*lock;
      lockChanged_ = true;
      SendModifiers(HeldMask());
    }
    // The press goes out with its release, or when the loop next waits, so a keyboard killed
    // between the two sends neither instead of leaving a typed key down.
    return;
  }
  SendKey(evdev, false);
  // By the flags, not the mask: fake input uploads no keymap, so its mask stays empty.
  if (altHeld_) SendKey(KEY_LEFTALT, false);
  if (controlHeld_) SendKey(KEY_LEFTCTRL, false);
  if (shiftHeld_) SendKey(KEY_LEFTSHIFT, false);
  if (HeldMask() != 0) SendModifiers(0);
  connection_.Flush();
}

unsigned WaylandInputServices::MapVirtualKeyA(unsigned uCode, unsigned uMapType) {
  if (uMapType != kMapVirtualKeyToScanCode || uCode > 0xFF) return 0;
  return PcScanCode(static_cast<KeyByte>(uCode));
}

KeyState WaylandInputServices::GetKeyState(int nVirtKey) {
  if (nVirtKey < 0 || nVirtKey > 0xFF) return 0;
  const auto virtualKey = static_cast<KeyByte>(nVirtKey);
  const bool on = (virtualKey == vk::Capital && capsOn_) || (virtualKey == vk::NumLock && numOn_) ||
                  (virtualKey == vk::Scroll && scrollOn_);
  const KeyState lockBit = on ? 1 : 0;
  bool held = false;
  if (bool* flag = HeldFlagOf(virtualKey)) {
    held = *flag;
  } else {
    const std::uint32_t plain = EvdevCodeOf(virtualKey, false);
    const std::uint32_t extended = EvdevCodeOf(virtualKey, true);
    held = (plain != 0 && pressed_[plain]) || (extended != 0 && pressed_[extended]);
  }
  return held ? static_cast<KeyState>(kHeldBits | lockBit) : lockBit;
}

bool WaylandInputServices::TakeLockChange() {
  const bool changed = lockChanged_;
  lockChanged_ = false;
  return changed;
}
