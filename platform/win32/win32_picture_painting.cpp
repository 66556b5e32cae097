#include "platform/win32/win32_picture_painting.h"

#include <cstdint>

void DrawTransparentPicture(HDC dc, const Picture& picture, const RECT& target) {
  const int width = target.right - target.left;
  const int height = target.bottom - target.top;
  if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0) return;

  // What is under the picture is copied out, the opaque pixels are written over it, and the
  // result goes back: real transparency, whatever the ground is.
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, like the picture's rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP canvas = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (canvas == nullptr) return;
  HDC canvasDc = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(canvasDc, canvas);
  BitBlt(canvasDc, 0, 0, width, height, dc, target.left, target.top, SRCCOPY);
  GdiFlush();

  // A 32-bit DIB pixel is 0x00RRGGBB in memory order B, G, R, as the picture keeps them.
  auto* pixels = static_cast<std::uint32_t*>(bits);
  const std::uint32_t transparent = picture.TransparentColor() & 0xFFFFFF;
  for (int y = 0; y < height; ++y) {
    const int sourceY = y * picture.height / height;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = picture.At(x * picture.width / width, sourceY) & 0xFFFFFF;
      if (pixel != transparent) pixels[y * width + x] = pixel;
    }
  }

  BitBlt(dc, target.left, target.top, width, height, canvasDc, 0, 0, SRCCOPY);
  SelectObject(canvasDc, previous);
  DeleteDC(canvasDc);
  DeleteObject(canvas);
}
