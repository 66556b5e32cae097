#pragma once

// Accessibility: what a screen reader is told of each control, through MSAA, beyond the
// standard answers of the control's window class.

#include <optional>
#include <string>

#include "platform/win32/win32_api.h"

// What a screen reader is told about a control beyond what its window shows: its full name
// ("Page Up" for the key that reads "pup"), a role of its own, the states it adds (a held toggle
// is pressed), and a value (a lamp is on or off). Unset parts are the standard ones of the
// control's window class.
struct Win32AccessibleFacts {
  std::string name;
  std::optional<long> role;
  long addedStates = 0;
  std::optional<std::string> value;
};

// Where a control's facts come from, asked afresh at every question, so the answers follow the
// control's state without being pushed.
class Win32AccessibleSource {
 public:
  virtual ~Win32AccessibleSource() = default;
  virtual Win32AccessibleFacts AccessibleFacts() const = 0;
};

// The answer to a WM_GETOBJECT for `control` (its wParam and lParam): an IAccessible that gives
// the source's facts and the standard answers for everything else, or none where the object
// asked for is not the client's or the control has no source. The source is found through the
// window each time, so a screen reader that holds the object after the control has gone gets
// "disconnected", not a dangling object.
std::optional<LRESULT> AnswerAccessibleObject(HWND control, WPARAM wParam, LPARAM lParam);

// The source of a control window, or null (its peer, answered by the control peers).
Win32AccessibleSource* AccessibleSourceOf(HWND control);

// Tells screen readers that the control's state, value or name changed.
void NotifyAccessibleChange(HWND control, DWORD event);
