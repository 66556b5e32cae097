#include "platform/x11/x11_icon.h"

#include "keyboard/pictures.h"

namespace {

constexpr int kFullColourDepth = 32;

}  // namespace

std::vector<long> NetWmIconData() {
  std::vector<long> data;
  for (const IconImage& image : ProgramIconImages()) {
    if (image.bitsPerPixel != kFullColourDepth) continue;
    data.push_back(image.picture.width);
    data.push_back(image.picture.height);
    for (std::uint32_t pixel : image.picture.pixels) data.push_back(static_cast<long>(pixel));
  }
  return data;
}
