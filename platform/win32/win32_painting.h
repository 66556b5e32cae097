#pragma once

// Painting: what the controls the program draws itself are drawn with (the visual style's
// buttons, pictures with a transparent colour, the toolkit's colours as GDI's), what every
// control of a form paints with, and one repaint for everything an event changes.

#include <functional>
#include <vector>

#include "platform/win32/win32_dpi_fonts.h"
#include "toolkit/colors.h"
#include "toolkit/picture.h"
#include "toolkit/widgets.h"

// A toolkit colour as GDI draws it: fixed colours share COLORREF's 0x00BBGGRR layout, and a
// system colour carries its COLOR_* index in the low byte.
COLORREF ColorRefOf(TColor color);

// The button parts of the current visual style, for the buttons the program draws itself, so
// they look like the native push buttons beside them. uxtheme is loaded at run time: the
// program keeps to the DLLs every Windows has, and draws the classic look where visual styles
// are off or unknown.
class Win32ButtonTheme {
 public:
  Win32ButtonTheme() = default;
  Win32ButtonTheme(const Win32ButtonTheme&) = delete;
  Win32ButtonTheme& operator=(const Win32ButtonTheme&) = delete;
  ~Win32ButtonTheme() { Close(); }

  // (Re)opens the style's button parts for `window`; none while visual styles are off.
  void Open(HWND window);
  void Close();
  bool Active() const { return theme_ != nullptr; }
  // Draws a push button's face, pressed, lit (under the pointer) or plain, and gives the part
  // of it that content goes in.
  void DrawPushButton(HDC dc, const RECT& face, bool pressed, bool lit, RECT& content) const;
  // Draws a native push button as its own paint does, from its state (BM_GETSTATE, enabled)
  // and its text, in the font selected into `dc`; no text where `text` is null.
  void DrawNativePushButton(HDC dc, const RECT& face, LRESULT buttonState, bool enabled,
                            const wchar_t* text) const;

 private:
  // The style's push button face in `state`, and the part of it text goes in.
  void DrawFace(HDC dc, const RECT& face, int state, RECT& content) const;

  void* theme_ = nullptr;
};

// What every control of a form paints with: the form's dpi, its fonts, its ground and its text
// colour, and the visual style's buttons. The form window owns it and keeps it current when
// the dpi, the theme or the system's colours change.
struct Win32FormAppearance {
  UINT dpi = 96;
  Win32FormFonts fonts;
  TColor groundColor = clBtnFace;
  TColor textColor = clWindowText;
  HBRUSH groundBrush = nullptr;
  Win32ButtonTheme buttonTheme;
};

// Draws the picture into `target`, stretched to fill it, leaving the pixels of its transparent
// colour undrawn: at a whole factor pixel for pixel (a 2x screen shows each pixel as a crisp
// 2x2 block), at any other factor smoothed.
void DrawTransparentPicture(HDC dc, const Picture& picture, const RECT& target);

// A button face like the push buttons': with visual styles on, the style's push button,
// pressed while the mouse holds it or the toggle is Down, lit while the pointer is over it;
// otherwise the classic raised face,
// sunken while held and, hatched lighter, while Down, its content one pixel lower and to the
// right while sunken. The picture or caption is centred on it, the caption bold when its
// style is.
void PaintSpeedButton(const DRAWITEMSTRUCT& item, const TSpeedButton& button,
                      const Win32FormAppearance& appearance, bool pointerOver);

// One repaint for everything an event changes. While a batch is open, a control about to change
// is held: it keeps a new caption or font without drawing it, and asks for no repaint. When the
// batch ends, the held controls are painted at once, in one pass: each draws itself
// (WM_PRINTCLIENT, its face as its own paint draws it) into one picture of the part of the form
// they cover, and that picture goes onto the form in one copy cut to the controls. A Shift click
// writes 48 legends and shows them in that one copy, without a paint message, an update region
// or a visible region for each, and without stopping and restarting the form's drawing (which
// under Wine walks every control). Batches nest; the outermost one paints. There is one
// user-interface thread, so one open batch.
class Win32RepaintBatch {
 public:
  Win32RepaintBatch();
  Win32RepaintBatch(const Win32RepaintBatch&) = delete;
  Win32RepaintBatch& operator=(const Win32RepaintBatch&) = delete;
  ~Win32RepaintBatch();

  // Called before a control's window changes: inside a batch, holds it until the batch ends.
  static void Hold(HWND control);
  // Whether a batch holds this control: what changes on it is drawn when the batch ends.
  static bool Holds(HWND control);
  // Runs `then` once the batch's copy is on the screen, or now where no batch is open: what the
  // user sees comes first, what a screen reader is told of it right after.
  static void AfterPaint(std::function<void()> then);

 private:
  Win32RepaintBatch* outer_;
  std::vector<HWND> changed_;
  std::vector<std::function<void()>> afterPaint_;
};
