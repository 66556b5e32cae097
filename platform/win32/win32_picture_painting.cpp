#include "platform/win32/win32_picture_painting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

}  // namespace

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
