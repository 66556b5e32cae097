// The keys the keyboard sends on X11: key events through XTest on the keys the keymap names,
// the modifiers the toggles hold, held in the server only while the pointer is elsewhere,
// whether the pointer is over the keyboard window, and what the server says of the keyboard:
// a new keymap, and a lock changed by any hand.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <bitset>
#include <functional>
#include <optional>

#include "keys/sticky_modifiers.h"
#include "platform/x11/x11_keymap.h"
#include "platform/x11/x11_lock_indicators.h"
#include "platform/x11/x11_watchdog.h"
#include "toolkit/input_services.h"

// Shift, Ctrl and Alt as the toggles hold them. Window managers bind Alt+click (and openbox
// Shift+click on its buttons) to their own actions, so while the pointer is over the keyboard
// window the server must not hold them, or the clicks never reach the keyboard. Shift and Ctrl
// are held in the server while the pointer is elsewhere, where they work on the physical keys
// and on clicks in other windows as held keys do, and around each key sent. Alt is held in the
// server only around each key sent: held while the pointer is away, it would still be down when
// a touch tap brings the pointer back and presses in one request, before the keyboard hears of
// the pointer's return, and the window manager's Alt+click would take that press. An Alt+click
// in another window is the window manager's on nearly every desktop anyway.
class X11HeldModifiers {
 public:
  // The watchdog, when there is one, hears of every key this holds in the server.
  X11HeldModifiers(Display* display, const X11Keycodes& keycodes, X11Watchdog* watchdog)
      : display_(display), keycodes_(keycodes), watchdog_(watchdog) {}
  X11HeldModifiers(const X11HeldModifiers&) = delete;
  X11HeldModifiers& operator=(const X11HeldModifiers&) = delete;
  // A key pressed through XTest stays held after its client is gone.
  ~X11HeldModifiers() { LetGoInServer(true); }

  // Whether the key is one of those the toggles hold.
  static bool IsModifier(KeyByte virtualKey);

  void Press(KeyByte virtualKey, KeyCode keycode);
  void Release(KeyByte virtualKey);
  bool IsHeld(KeyByte virtualKey) const;

  // Around every other key event sent.
  void BeforeKeyPress();
  void AfterKeyRelease();

  void SetPointerInside(bool inside);
  // Tells a new watchdog of every key held in the server.
  void TellWatchdog();

 private:
  struct Slot {
    KeyByte virtualKey;
    KeyCode keycode = 0;
    bool held = false;
    bool inServer = false;
  };

  Slot* SlotOf(KeyByte virtualKey);
  void PressInServer(Slot& slot);
  void ReleaseInServer(Slot& slot);
  // Alt too, or Shift and Ctrl only.
  void HoldInServer(bool withAlt);
  // Every key held, or Alt only.
  void LetGoInServer(bool all);
  void Send(KeyCode keycode, bool press);

  Display* display_;
  const X11Keycodes& keycodes_;
  X11Watchdog* watchdog_;
  // In the order they go down; they come up in the reverse order.
  std::array<Slot, kKeysTheTogglesHold.size()> slots_{
      {{kKeysTheTogglesHold[0]}, {kKeysTheTogglesHold[1]}, {kKeysTheTogglesHold[2]}}};
  bool pointerInside_ = false;
  bool aroundKey_ = false;
  // Alt went down in the server with nothing else held and nothing typed since: its release
  // alone would open the focused application's menu bar.
  bool altAlone_ = false;
};

// Whether the pointer is over the keyboard window or the frame the window manager put around
// it (its title bar and close box count: openbox ignores a Shift+click on the close box). Told
// by every crossing of the window or its frame, in whatever mode, and by the end of each click,
// with the answer read from the server itself.
class X11PointerPresence {
 public:
  // `window` is a child of the default screen's root, `width` by `height`, made with the
  // crossings among its events.
  X11PointerPresence(Display* display, Window window, int width, int height,
                     std::function<void(bool)> changed);
  X11PointerPresence(const X11PointerPresence&) = delete;
  X11PointerPresence& operator=(const X11PointerPresence&) = delete;

  // Looks at every event, handling none of them for anyone else.
  void Observe(const XEvent& event);
  // Asks the server what the events since the last call left open (the new frame, and whether
  // the pointer is inside it): called once the window is painted, so the paint never waits.
  void CatchUp();

 private:
  void FindFrame();
  void Update();
  void Set(bool inside);

  Display* display_;
  Window window_;
  Window root_;
  Window frame_;
  // The window's size, which never changes once it is made.
  int width_ = 0;
  int height_ = 0;
  std::function<void(bool)> changed_;
  bool inside_ = false;
  // Reparented since the frame was last looked for.
  bool reparented_ = false;
};

// The keyboard calls on X11: key events go in through XTest on the key the virtual key names,
// scan codes are the PC ones the Windows build reads, and lock states come from XKB.
class X11InputServices : public InputServices {
 public:
  // The watchdog, when there is one, hears of every modifier held and let go.
  explicit X11InputServices(Display* display, X11Watchdog* watchdog = nullptr);
  X11InputServices(const X11InputServices&) = delete;
  X11InputServices& operator=(const X11InputServices&) = delete;
  // A key pressed through XTest stays held after its client is gone, so whatever this still
  // holds is released here.
  ~X11InputServices() override;

  void keybd_event(KeyByte bVk, KeyByte bScan, KeyFlags dwFlags, KeyExtraInfo dwExtraInfo) override;
  unsigned MapVirtualKeyA(unsigned uCode, unsigned uMapType) override;
  KeyState GetKeyState(int nVirtKey) override;

  // The pointer came over the keyboard window, or left it.
  void SetPointerInside(bool inside) { held_.SetPointerInside(inside); }
  // What the server says of the keyboard: a new layout or keymap, after which the keys are
  // looked up again, as at start, and changes of the lock indicators and lock keys. Handles the
  // event if it is one of these; says whether it was.
  bool HandleEvent(XEvent& event);
  // What sending keys needs that the first paint does not wait for: called once it is painted.
  void PrepareToSend();
  // Whether a lock changed since the last call, by any hand.
  bool TakeLockChange() { return locks_.TakeChange(); }
  // Readable once the watchdog has ended; -1 without one.
  int WatchdogFd() const { return watchdog_ != nullptr ? watchdog_->ProcessFd() : -1; }
  // Starts the watchdog once the keyboard is on the screen, and tells it of any key held before.
  void StartWatchdog() {
    if (watchdog_ != nullptr && watchdog_->Start()) held_.TellWatchdog();
  }
  // The watchdog ended (killed by hand, say): a new one takes its place at once and learns what
  // the server holds, so a later end of the keyboard still leaves nothing held.
  void ReplaceWatchdog();

 private:
  // The keyboard read at start, taken on first use: asked for when the services are made, it is
  // answered with the connection's own first questions.
  void TakeStart();
  bool IsHeld(KeyCode keycode);
  void KeymapChanged();
  // What the server says of the keys down and the indicators, read once for all the key states
  // asked while one event is handled (the form asks for ten at a time), and read again after
  // the next event or a key sent. The first is read with the keyboard at start.
  const X11KeyState& Keys();

  std::optional<X11KeyState> keys_;

  Display* display_;
  std::optional<X11KeyboardRequest> start_;
  X11Keycodes keycodes_;
  X11LockIndicators locks_;
  X11Watchdog* watchdog_;
  int xkbEventBase_ = -1;
  bool preparedToSend_ = false;
  std::bitset<256> pressed_;
  X11HeldModifiers held_{display_, keycodes_, watchdog_};
};
