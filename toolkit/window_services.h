#pragma once

#include <cstdint>
#include <string>

// A window or token of the desktop, 0 for none: an HWND or HANDLE on Windows, an XID on X11.
using WindowHandle = std::uintptr_t;
using TokenHandle = std::uintptr_t;

inline constexpr std::uint32_t kErrorAccessDenied = 5;
inline constexpr std::uint32_t kErrorAlreadyExists = 183;
inline constexpr int kSwShowNoActivate = 4;
inline constexpr WindowHandle kHwndTop = 0;
inline constexpr unsigned kSwpNoSize = 0x0001;
inline constexpr unsigned kSwpNoMove = 0x0002;
inline constexpr unsigned kSwpNoActivate = 0x0010;
inline constexpr unsigned kSwpAsyncWindowPos = 0x4000;
inline constexpr int kGwlExStyle = -20;
inline constexpr long kWsExNoActivate = 0x08000000;

// The window and token calls of the single-instance guard and FormCreate, named as Win32 names
// them. Win32 passes them straight through; X11 maps them onto selections and properties.
class WindowServices {
 public:
  virtual ~WindowServices() = default;

  // Creates the named token, which lasts while this process runs, or opens it when it exists
  // already; GetLastError() then reads kErrorAlreadyExists. Test and creation are one step, so
  // two copies started at the same instant cannot both create it.
  virtual TokenHandle CreateMutexA(const void* attributes, bool initialOwner, const char* name) = 0;
  // The error of the last call above: 0, kErrorAlreadyExists, or kErrorAccessDenied when a token
  // of that name exists but cannot be opened.
  virtual std::uint32_t GetLastError() = 0;
  // Sets a top-level window's text; a null text empties it.
  virtual bool SetWindowTextA(WindowHandle window, const char* text) = 0;
  // A top-level window's text, at most 255 characters.
  virtual std::string GetWindowTextA(WindowHandle window) = 0;
  // The top-level window of that class whose text equals windowName, or 0. Only an exact match.
  virtual WindowHandle FindWindowA(const char* className, const char* windowName) = 0;
  // Whether the window is minimized.
  virtual bool IsIconic(WindowHandle window) = 0;
  // With kSwShowNoActivate: shows the window again from the minimized state, leaving the
  // foreground and the focus where they are.
  virtual bool ShowWindow(WindowHandle window, int command) = 0;
  // With kHwndTop and kSwpNoMove | kSwpNoSize | kSwpNoActivate: raises the window to the top
  // of the window order without activating it; with kSwpAsyncWindowPos too, without waiting
  // for the window's own thread to do it.
  virtual bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int cx,
                            int cy, unsigned flags) = 0;
  // With kGwlExStyle: replaces the window's whole extended style; returns the one it had.
  virtual long SetWindowLongA(WindowHandle window, int index, long value) = 0;
};
