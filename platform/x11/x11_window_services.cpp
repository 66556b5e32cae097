// The window and token calls of the single-instance guard: see x11_window_services.h.
#include "platform/x11/x11_window_services.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

#include "platform/x11/x11_window_manager.h"

namespace {

constexpr std::size_t kMaxWindowText = 255;
constexpr long kWsExTopmost = 0x00000008;

}  // namespace

X11WindowServices::~X11WindowServices() {
  if (tokenOwner_ != None) XDestroyWindow(connection_.display(), tokenOwner_);
}

void X11WindowServices::CreateTokenOwner() {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.event_mask = StructureNotifyMask;
  tokenOwner_ =
      XCreateWindow(connection_.display(), connection_.root(), -1, -1, 1, 1, 0, 0, InputOnly,
                    CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
  if (applicationWindow_ != None) {
    WriteLongProperty(connection_.display(), tokenOwner_, connection_.atoms().applicationWindow,
                      XA_WINDOW, {static_cast<long>(applicationWindow_)});
  }
}

void X11WindowServices::NameApplicationWindow(Window window, const std::string& text) {
  applicationWindow_ = window;
  applicationText_ = text;
  if (tokenOwner_ == None) return;
  WriteLongProperty(connection_.display(), tokenOwner_, connection_.atoms().applicationWindow,
                    XA_WINDOW, {static_cast<long>(window)});
  XFlush(connection_.display());
}

TokenHandle X11WindowServices::CreateMutexA(const void* /*attributes*/, bool /*initialOwner*/,
                                            const char* name) {
  Display* display = connection_.display();
  if (tokenOwner_ == None) CreateTokenOwner();
  const Atom token = connection_.Intern(std::string("_ONSCREEN_KEYBOARD_TOKEN ") + name);
  // Test and take inside one grab, so that of copies started together exactly one finds the
  // token free. Only a token found free is asked after again: one found taken is another copy's.
  XGrabServer(display);
  const Window owner = XGetSelectionOwner(display, token);
  if (owner == None) XSetSelectionOwner(display, token, tokenOwner_, CurrentTime);
  const bool ours = owner == None && XGetSelectionOwner(display, token) == tokenOwner_;
  XUngrabServer(display);
  XFlush(display);
  lastError_ = ours ? 0 : kErrorAlreadyExists;
  if (ours) heldToken_ = token;
  otherOwner_ = ours ? None : owner;
  return tokenOwner_;
}

// The token holds no data: another client asking for its contents gets a refusal.
// Any client may destroy any window, and the selection goes with its owner window: the token is
// then taken back at once on a new window, or a second copy could start beside this one.
bool X11WindowServices::HandleTokenEvent(const XEvent& event) {
  Display* display = connection_.display();
  if (event.type == DestroyNotify && tokenOwner_ != None &&
      event.xdestroywindow.window == tokenOwner_) {
    if (event.xany.send_event || heldToken_ == None) return true;
    CreateTokenOwner();
    XGrabServer(display);
    if (XGetSelectionOwner(display, heldToken_) == None) {
      XSetSelectionOwner(display, heldToken_, tokenOwner_, CurrentTime);
    }
    XUngrabServer(display);
    XFlush(display);
    return true;
  }
  if (event.type != SelectionRequest) return false;
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = event.xselectionrequest.requestor;
  reply.xselection.selection = event.xselectionrequest.selection;
  reply.xselection.target = event.xselectionrequest.target;
  reply.xselection.property = None;
  reply.xselection.time = event.xselectionrequest.time;
  XSendEvent(display, event.xselectionrequest.requestor, False, 0, &reply);
  return true;
}

bool X11WindowServices::SetWindowTextA(WindowHandle window, const char* text) {
  WriteTextProperty(connection_.display(), window, connection_.atoms().windowText,
                    connection_.atoms().utf8String, text == nullptr ? "" : text);
  if (window == applicationWindow_ && applicationWindow_ != None) {
    applicationText_ = text == nullptr ? "" : text;
  }
  XFlush(connection_.display());
  return true;
}

// This process's own application window has the text it set last: read without a round trip.
std::string X11WindowServices::GetWindowTextA(WindowHandle window) {
  std::string text =
      window == applicationWindow_ && applicationWindow_ != None
          ? applicationText_
          : ReadTextProperty(connection_.display(), window, connection_.atoms().windowText)
                .value_or("");
  if (text.size() > kMaxWindowText) text.resize(kMaxWindowText);
  return text;
}

// The window's class, text and the keyboard window it names are asked together: a match is then
// surfaced without another round trip for its keyboard window.
bool X11WindowServices::Matches(Window window, const char* className, const char* windowName) {
  Display* display = connection_.display();
  X11PropertyRead classRead(display, window, connection_.atoms().windowClass);
  X11PropertyRead textRead(display, window, connection_.atoms().windowText);
  X11PropertyRead mainRead(display, window, connection_.atoms().mainWindow);
  const auto windowClass = classRead.TakeText();
  if (!windowClass || (className != nullptr && *windowClass != className)) return false;
  const auto text = textRead.TakeText();
  if (!text || windowName == nullptr || *text != windowName) return false;
  const std::vector<long> main = mainRead.TakeLongs();
  found_ = window;
  foundTarget_ = main.empty() ? window : static_cast<Window>(main[0]);
  return true;
}

// The copy holding the token names its application window on the token's owner: asked first,
// it answers in a few round trips where the walk reads two properties of every top-level window.
// The walk stays for a holder that has not named it yet, or whose window is not the one asked.
WindowHandle X11WindowServices::FindWindowA(const char* className, const char* windowName) {
  Display* display = connection_.display();
  found_ = None;
  if (otherOwner_ != None) {
    const std::vector<long> named =
        ReadLongProperty(display, otherOwner_, connection_.atoms().applicationWindow);
    if (!named.empty() && named[0] != 0 &&
        Matches(static_cast<Window>(named[0]), className, windowName)) {
      return static_cast<Window>(named[0]);
    }
  }
  Window rootReturn = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, connection_.root(), &rootReturn, &parent, &children, &count)) return 0;
  WindowHandle found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    if (Matches(children[i], className, windowName)) found = children[i];
  }
  if (children != nullptr) XFree(children);
  return found;
}

Window X11WindowServices::Target(WindowHandle window) const {
  if (window == found_ && found_ != None) return foundTarget_;
  const std::vector<long> main =
      ReadLongProperty(connection_.display(), window, connection_.atoms().mainWindow);
  return main.empty() ? static_cast<Window>(window) : static_cast<Window>(main[0]);
}

bool X11WindowServices::IsIconic(WindowHandle window) {
  const std::vector<long> state =
      ReadLongProperty(connection_.display(), Target(window), connection_.atoms().wmState);
  return !state.empty() && state[0] == IconicState;
}

// Mapping a minimized window asks its window manager to show it again.
bool X11WindowServices::ShowWindow(WindowHandle window, int /*command*/) {
  Surface(Target(window));
  return true;
}

// The window never takes the focus, so raising it is all that surfacing without activation asks.
bool X11WindowServices::SetWindowPos(WindowHandle window, WindowHandle /*insertAfter*/, int /*x*/,
                                     int /*y*/, int /*cx*/, int /*cy*/, unsigned /*flags*/) {
  Surface(Target(window));
  return true;
}

void X11WindowServices::Surface(Window target) {
  XMapRaised(connection_.display(), target);
  AskToRaiseAsPager(connection_.display(), target, connection_.atoms().netActiveWindow);
}

void X11WindowServices::KeepStyleUntilShown(Window window, bool stayOnTop) {
  styleKeptOf_ = window;
  keptStyle_ = kWsExNoActivate | (stayOnTop ? kWsExTopmost : 0);
}

long X11WindowServices::TakeKeptStyle() {
  styleKeptOf_ = None;
  return keptStyle_;
}

// Of the extended style only "no activate" means anything on X11: it is the window's input
// hint, cleared so that the window manager never gives the window the keyboard focus. "Topmost"
// is read from the window's state, never set.
long X11WindowServices::SetWindowLongA(WindowHandle window, int index, long value) {
  if (index != kGwlExStyle) return 0;
  if (window == styleKeptOf_ && styleKeptOf_ != None) {
    const long previous = keptStyle_;
    keptStyle_ = (value & kWsExNoActivate) | (keptStyle_ & kWsExTopmost);
    return previous;
  }
  Display* display = connection_.display();
  XWMHints* hints = XGetWMHints(display, window);
  XWMHints updated = hints != nullptr ? *hints : XWMHints{};
  if (hints != nullptr) XFree(hints);
  long previous = 0;
  if ((updated.flags & InputHint) != 0 && !updated.input) previous |= kWsExNoActivate;
  const std::vector<long> states =
      ReadLongProperty(display, window, connection_.atoms().netWmState);
  for (long state : states) {
    if (static_cast<Atom>(state) == connection_.atoms().netWmStateAbove) previous |= kWsExTopmost;
  }
  updated.flags |= InputHint;
  updated.input = (value & kWsExNoActivate) != 0 ? False : True;
  XSetWMHints(display, window, &updated);
  XFlush(display);
  return previous;
}
