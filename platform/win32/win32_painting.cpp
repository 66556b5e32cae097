// Painting: uxtheme's push button where visual styles are on, the classic face elsewhere,
// pictures copied over the ground pixel by pixel, and the repaint batch.

#include "platform/win32/win32_painting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

COLORREF ColorRefOf(TColor color) {
  if (IsSystemColor(color)) return GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<COLORREF>(color & 0xFFFFFF);
}

namespace {

// From <vssym32.h>: the push button part and its states.
constexpr int kPushButtonPart = 1;  // BP_PUSHBUTTON
constexpr int kNormalState = 1;     // PBS_NORMAL
constexpr int kHotState = 2;        // PBS_HOT
constexpr int kPressedState = 3;    // PBS_PRESSED
constexpr int kDisabledState = 4;   // PBS_DISABLED
constexpr int kDefaultedState = 5;  // PBS_DEFAULTED

using ThemeHandle = void*;
using OpenThemeDataFunction = ThemeHandle(WINAPI*)(HWND, LPCWSTR);
using CloseThemeDataFunction = HRESULT(WINAPI*)(ThemeHandle);
using DrawThemeBackgroundFunction = HRESULT(WINAPI*)(ThemeHandle, HDC, int, int, const RECT*,
                                                     const RECT*);
using GetThemeBackgroundContentRectFunction = HRESULT(WINAPI*)(ThemeHandle, HDC, int, int,
                                                               const RECT*, RECT*);
using DrawThemeTextFunction = HRESULT(WINAPI*)(ThemeHandle, HDC, int, int, LPCWSTR, int, DWORD,
                                               DWORD, const RECT*);
using IsAppThemedFunction = BOOL(WINAPI*)();

struct UxTheme {
  OpenThemeDataFunction open = nullptr;
  CloseThemeDataFunction close = nullptr;
  DrawThemeBackgroundFunction drawBackground = nullptr;
  GetThemeBackgroundContentRectFunction contentRect = nullptr;
  DrawThemeTextFunction drawText = nullptr;
  IsAppThemedFunction isAppThemed = nullptr;

  bool Complete() const {
    return open && close && drawBackground && contentRect && drawText && isAppThemed;
  }
};

template <class Function>
Function Lookup(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const UxTheme& Functions() {
  static const UxTheme functions = [] {
    UxTheme found;
    // From the system folder by its full name, never from beside the program.
    char path[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(path, MAX_PATH - 16);
    if (length == 0 || length >= MAX_PATH - 16) return found;
    lstrcatA(path, "\\uxtheme.dll");
    HMODULE module = LoadLibraryA(path);
    if (module == nullptr) return found;
    found.open = Lookup<OpenThemeDataFunction>(module, "OpenThemeData");
    found.close = Lookup<CloseThemeDataFunction>(module, "CloseThemeData");
    found.drawBackground = Lookup<DrawThemeBackgroundFunction>(module, "DrawThemeBackground");
    found.contentRect =
        Lookup<GetThemeBackgroundContentRectFunction>(module, "GetThemeBackgroundContentRect");
    found.drawText = Lookup<DrawThemeTextFunction>(module, "DrawThemeText");
    found.isAppThemed = Lookup<IsAppThemedFunction>(module, "IsAppThemed");
    return found;
  }();
  return functions;
}

}  // namespace

void Win32ButtonTheme::Open(HWND window) {
  Close();
  const UxTheme& ux = Functions();
  if (!ux.Complete() || !ux.isAppThemed()) return;
  theme_ = ux.open(window, L"BUTTON");
}

void Win32ButtonTheme::Close() {
  if (theme_ != nullptr) Functions().close(theme_);
  theme_ = nullptr;
}

void Win32ButtonTheme::DrawPushButton(HDC dc, const RECT& face, bool pressed, bool lit,
                                      RECT& content) const {
  DrawFace(dc, face, pressed ? kPressedState : lit ? kHotState : kNormalState, content);
}

void Win32ButtonTheme::DrawFace(HDC dc, const RECT& face, int state, RECT& content) const {
  const UxTheme& ux = Functions();
  ux.drawBackground(theme_, dc, kPushButtonPart, state, &face, nullptr);
  if (FAILED(ux.contentRect(theme_, dc, kPushButtonPart, state, &face, &content))) content = face;
}

void Win32ButtonTheme::DrawNativePushButton(HDC dc, const RECT& face, LRESULT buttonState,
                                            bool enabled, const wchar_t* text) const {
  // The native button's choice of state, in its order.
  const int state = !enabled                          ? kDisabledState
                    : (buttonState & BST_PUSHED) != 0 ? kPressedState
                    : (buttonState & BST_HOT) != 0    ? kHotState
                    : (buttonState & BST_FOCUS) != 0  ? kDefaultedState
                                                      : kNormalState;
  RECT content = face;
  DrawFace(dc, face, state, content);
  if (text != nullptr) {
    Functions().drawText(theme_, dc, kPushButtonPart, state, text, lstrlenW(text),
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP, 0, &content);
  }
}

namespace {

// At a whole factor each picture pixel becomes a crisp block.
std::uint32_t NearestPixel(const Picture& picture, int x, int y, int width, int height,
                           std::uint32_t ground) {
  const std::uint32_t pixel =
      picture.At(x * picture.width / width, y * picture.height / height) & 0xFFFFFF;
  return pixel == (picture.TransparentColor() & 0xFFFFFF) ? ground : pixel;
}

// Elsewhere blocks would come out one and two pixels wide by turns, so the picture is sampled
// between its pixels (bilinear), the transparent ones counting as the ground beneath.
std::uint32_t SmoothedPixel(const Picture& picture, int x, int y, int width, int height,
                            std::uint32_t ground) {
  const double sourceX = (x + 0.5) * picture.width / width - 0.5;
  const double sourceY = (y + 0.5) * picture.height / height - 0.5;
  const int left = static_cast<int>(std::floor(sourceX));
  const int top = static_cast<int>(std::floor(sourceY));
  const double fx = sourceX - left;
  const double fy = sourceY - top;
  const std::uint32_t transparent = picture.TransparentColor() & 0xFFFFFF;
  double sum[3] = {0, 0, 0};
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      const double weight = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
      const int px = std::clamp(left + dx, 0, picture.width - 1);
      const int py = std::clamp(top + dy, 0, picture.height - 1);
      std::uint32_t sample = picture.At(px, py) & 0xFFFFFF;
      if (sample == transparent) sample = ground;
      for (int channel = 0; channel < 3; ++channel) {
        sum[channel] += weight * ((sample >> (8 * channel)) & 0xFF);
      }
    }
  }
  std::uint32_t result = 0;
  for (int channel = 0; channel < 3; ++channel) {
    result |= static_cast<std::uint32_t>(std::lround(std::clamp(sum[channel], 0.0, 255.0)))
              << (8 * channel);
  }
  return result;
}

// A 32-bit top-down bitmap of that size to draw into, its pixels at `bits` where asked for.
HBITMAP CreateCanvas(HDC dc, int width, int height, void** bits) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, like the picture's rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* ignored = nullptr;
  return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits != nullptr ? bits : &ignored, nullptr, 0);
}

}  // namespace

void DrawTransparentPicture(HDC dc, const Picture& picture, const RECT& target) {
  const int width = target.right - target.left;
  const int height = target.bottom - target.top;
  if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0) return;

  // What is under the picture is copied out, the opaque pixels are written over it, and the
  // result goes back: real transparency, whatever the ground is.
  void* bits = nullptr;
  HBITMAP canvas = CreateCanvas(dc, width, height, &bits);
  if (canvas == nullptr) return;
  HDC canvasDc = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(canvasDc, canvas);
  BitBlt(canvasDc, 0, 0, width, height, dc, target.left, target.top, SRCCOPY);
  GdiFlush();

  // A 32-bit DIB pixel is 0x00RRGGBB in memory order B, G, R, as the picture keeps them.
  auto* pixels = static_cast<std::uint32_t*>(bits);
  const bool whole = width % picture.width == 0 && height % picture.height == 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t& pixel = pixels[y * width + x];
      pixel = whole ? NearestPixel(picture, x, y, width, height, pixel)
                    : SmoothedPixel(picture, x, y, width, height, pixel);
    }
  }

  BitBlt(dc, target.left, target.top, width, height, canvasDc, 0, 0, SRCCOPY);
  SelectObject(canvasDc, previous);
  DeleteDC(canvasDc);
  DeleteObject(canvas);
}

namespace {

// The checkered face of a button that stays down, as the classic toolkits draw it.
void FillDownFace(HDC dc, const RECT& face) {
  static const WORD kChecker[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, kChecker);
  HBRUSH brush = CreatePatternBrush(pattern);
  const COLORREF text = SetTextColor(dc, GetSysColor(COLOR_BTNFACE));
  const COLORREF back = SetBkColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
  FillRect(dc, &face, brush);
  SetTextColor(dc, text);
  SetBkColor(dc, back);
  DeleteObject(brush);
  DeleteObject(pattern);
}

}  // namespace

void PaintSpeedButton(const DRAWITEMSTRUCT& item, const TSpeedButton& button,
                      const Win32FormAppearance& appearance, bool pointerOver) {
  HDC dc = item.hDC;
  RECT face = item.rcItem;
  const bool held = (item.itemState & ODS_SELECTED) != 0;
  const bool sunken = held || button.Down();
  RECT content = face;
  if (appearance.buttonTheme.Active()) {
    // The style's rounded corners show the form's ground, as around the push buttons.
    FillRect(dc, &face, appearance.groundBrush);
    appearance.buttonTheme.DrawPushButton(dc, face, sunken, pointerOver, content);
  } else {
    DrawFrameControl(dc, &face, DFC_BUTTON,
                     DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (sunken ? DFCS_PUSHED : 0));
    if (button.Down() && !held) FillDownFace(dc, face);
    content = face;
    if (sunken) OffsetRect(&content, 1, 1);
  }
  if (button.Glyph != nullptr) {
    const int width = ScaleToDpi(button.Glyph->width, appearance.dpi);
    const int height = ScaleToDpi(button.Glyph->height, appearance.dpi);
    const int left = (content.left + content.right - width) / 2;
    const int top = (content.top + content.bottom - height) / 2;
    DrawTransparentPicture(dc, *button.Glyph, RECT{left, top, left + width, top + height});
    return;
  }
  HGDIOBJ font = SelectObject(dc, appearance.fonts.For(button.FontStyle()));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawTextA(dc, button.Caption().c_str(), static_cast<int>(button.Caption().size()), &content,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, font);
}

namespace {

Win32RepaintBatch* openBatch = nullptr;

bool Contains(const std::vector<HWND>& windows, HWND window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

}  // namespace

Win32RepaintBatch::Win32RepaintBatch() : outer_(openBatch) {
  if (outer_ == nullptr) openBatch = this;
}

namespace {

// The controls' place on the form, in the form's client pixels.
RECT PlaceOnForm(HWND control, HWND form) {
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&place), 2);
  return place;
}

// Each control draws itself at the origin of a scratch picture, as its own paint would at its
// window's origin (the controls clip to their client rectangle in device pixels), and is copied
// from there into one picture of the box they share. That goes onto the form through a device
// context that children do not clip, cut to the controls themselves. Says whether it could;
// otherwise nothing is drawn.
bool PaintAtOnce(HWND form, const std::vector<HWND>& controls) {
  if (!IsWindowVisible(form) || IsIconic(form)) return false;
  RECT box{};
  SIZE largest{};
  std::vector<RECT> places;
  for (HWND control : controls) {
    places.push_back(PlaceOnForm(control, form));
    const RECT& place = places.back();
    UnionRect(&box, &box, &place);
    largest.cx = std::max(largest.cx, place.right - place.left);
    largest.cy = std::max(largest.cy, place.bottom - place.top);
  }
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  if (width <= 0 || height <= 0) return true;
  HDC screen = GetDCEx(form, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
  if (screen == nullptr) return false;
  HDC picture = CreateCompatibleDC(screen);
  HDC scratch = CreateCompatibleDC(screen);
  // 32-bit canvases rather than bitmaps compatible with the screen: under Wine making and
  // selecting one of those reads the display's settings from the server each time.
  HBITMAP pixels = CreateCanvas(screen, width, height, nullptr);
  HBITMAP scratchPixels = CreateCanvas(screen, largest.cx, largest.cy, nullptr);
  HRGN shown = CreateRectRgn(0, 0, 0, 0);
  const bool made = picture != nullptr && scratch != nullptr && pixels != nullptr &&
                    scratchPixels != nullptr && shown != nullptr;
  if (made) {
    HGDIOBJ pictureBefore = SelectObject(picture, pixels);
    HGDIOBJ scratchBefore = SelectObject(scratch, scratchPixels);
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const RECT& place = places[i];
      SelectClipRgn(scratch, nullptr);
      SendMessageA(controls[i], WM_PRINTCLIENT, reinterpret_cast<WPARAM>(scratch), PRF_CLIENT);
      BitBlt(picture, place.left - box.left, place.top - box.top, place.right - place.left,
             place.bottom - place.top, scratch, 0, 0, SRCCOPY);
      HRGN one = CreateRectRgnIndirect(&place);
      CombineRgn(shown, shown, one, RGN_OR);
      DeleteObject(one);
    }
    SelectClipRgn(screen, shown);
    BitBlt(screen, box.left, box.top, width, height, picture, 0, 0, SRCCOPY);
    // What a control asked to repaint of itself before it was held (a key let go) is on the
    // screen now; painting it again would only copy the same pixels once more.
    RedrawWindow(form, nullptr, shown, RDW_VALIDATE | RDW_ALLCHILDREN);
    SelectObject(scratch, scratchBefore);
    SelectObject(picture, pictureBefore);
  }
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(shown), static_cast<HGDIOBJ>(pixels),
                         static_cast<HGDIOBJ>(scratchPixels)}) {
    if (object != nullptr) DeleteObject(object);
  }
  if (scratch != nullptr) DeleteDC(scratch);
  if (picture != nullptr) DeleteDC(picture);
  ReleaseDC(form, screen);
  return made;
}

}  // namespace

Win32RepaintBatch::~Win32RepaintBatch() {
  if (outer_ != nullptr) return;
  openBatch = nullptr;
  std::vector<HWND> forms;
  for (HWND control : changed_) {
    HWND form = GetParent(control);
    if (form != nullptr && !Contains(forms, form)) forms.push_back(form);
  }
  for (HWND form : forms) {
    std::vector<HWND> controls;
    for (HWND control : changed_) {
      if (GetParent(control) == form && IsWindowVisible(control)) controls.push_back(control);
    }
    if (PaintAtOnce(form, controls)) continue;
    for (HWND control : controls) InvalidateRect(control, nullptr, TRUE);
  }
  for (const auto& then : afterPaint_) then();
}

void Win32RepaintBatch::Hold(HWND control) {
  if (openBatch == nullptr || control == nullptr) return;
  if (!Contains(openBatch->changed_, control)) openBatch->changed_.push_back(control);
}

bool Win32RepaintBatch::Holds(HWND control) {
  return openBatch != nullptr && Contains(openBatch->changed_, control);
}

void Win32RepaintBatch::AfterPaint(std::function<void()> then) {
  if (openBatch == nullptr) {
    then();
    return;
  }
  openBatch->afterPaint_.push_back(std::move(then));
}
