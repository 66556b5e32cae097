#include "platform/win32/win32_speed_button_painting.h"

#include "platform/win32/win32_dpi_scaling.h"
#include "platform/win32/win32_picture_painting.h"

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
