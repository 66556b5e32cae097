#include "tools/icon_file.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace {

constexpr std::size_t kDirectoryHeaderSize = 6;
constexpr std::size_t kDirectoryEntrySize = 16;
constexpr std::size_t kBitmapHeaderSize = 40;

class Writer {
 public:
  explicit Writer(std::vector<unsigned char>& out) : out_(out) {}
  void U8(unsigned value) { out_.push_back(static_cast<unsigned char>(value & 0xFF)); }
  void U16(unsigned value) {
    U8(value);
    U8(value >> 8);
  }
  void U32(std::uint32_t value) {
    U16(value & 0xFFFF);
    U16(value >> 16);
  }

 private:
  std::vector<unsigned char>& out_;
};

bool Transparent(std::uint32_t pixel) {
  return (pixel >> 24) == 0;
}

// Bitmap rows are padded to whole 32-bit words.
std::size_t RowBytes(int width, int bitsPerPixel) {
  return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32 * 4;
}

[[noreturn]] void Reject(const IconImage& image, const std::string& why) {
  throw std::invalid_argument("icon image " + std::to_string(image.size) + "x" +
                              std::to_string(image.size) + " at " +
                              std::to_string(image.bitsPerPixel) + " bits: " + why);
}

// The palette of a paletted image (0xRRGGBB, as many entries as its depth allows) and each
// pixel's index into it. Transparent pixels take a black entry: the screen is XORed with the
// colour where the mask lets it through, and XOR with black leaves it as it was.
struct Indexed {
  std::vector<std::uint32_t> palette;
  std::vector<unsigned> indices;
};

Indexed IndexColors(const IconImage& image) {
  const std::size_t capacity = std::size_t{1} << image.bitsPerPixel;
  Indexed result;
  if (image.bitsPerPixel == 4) {
    result.palette.assign(kVgaPalette.begin(), kVgaPalette.end());
  } else {
    result.palette.push_back(0x000000);
  }
  for (std::uint32_t pixel : image.picture.pixels) {
    const std::uint32_t alpha = pixel >> 24;
    if (alpha != 0 && alpha != 0xFF) Reject(image, "partial alpha needs 32 bits");
    const std::uint32_t color = alpha == 0 ? 0x000000 : pixel & 0xFFFFFF;
    auto found = std::find(result.palette.begin(), result.palette.end(), color);
    if (found == result.palette.end()) {
      if (image.bitsPerPixel == 4) Reject(image, "a colour outside the VGA palette");
      if (result.palette.size() == capacity) Reject(image, "more than 256 colours");
      result.palette.push_back(color);
      found = result.palette.end() - 1;
    }
    result.indices.push_back(static_cast<unsigned>(found - result.palette.begin()));
  }
  result.palette.resize(capacity, 0x000000);
  return result;
}

void WriteColorBits(const IconImage& image, std::vector<unsigned char>& out) {
  const Picture& picture = image.picture;
  const std::size_t rowBytes = RowBytes(picture.width, image.bitsPerPixel);
  Writer writer(out);
  if (image.bitsPerPixel == 32) {
    for (int y = picture.height - 1; y >= 0; --y) {
      for (int x = 0; x < picture.width; ++x) {
        const std::uint32_t pixel = picture.At(x, y);
        writer.U32(Transparent(pixel) ? 0 : pixel);
      }
    }
    return;
  }
  const Indexed indexed = IndexColors(image);
  for (std::uint32_t color : indexed.palette) writer.U32(color);
  const int perByte = 8 / image.bitsPerPixel;
  for (int y = picture.height - 1; y >= 0; --y) {
    std::vector<unsigned char> row(rowBytes, 0);
    for (int x = 0; x < picture.width; ++x) {
      const unsigned index = indexed.indices[static_cast<std::size_t>(y * picture.width + x)];
      const int shift = (perByte - 1 - x % perByte) * image.bitsPerPixel;
      row[static_cast<std::size_t>(x / perByte)] |= static_cast<unsigned char>(index << shift);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
}

void WriteMask(const Picture& picture, std::vector<unsigned char>& out) {
  const std::size_t rowBytes = RowBytes(picture.width, 1);
  for (int y = picture.height - 1; y >= 0; --y) {
    std::vector<unsigned char> row(rowBytes, 0);
    for (int x = 0; x < picture.width; ++x) {
      if (Transparent(picture.At(x, y))) {
        row[static_cast<std::size_t>(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
}

std::vector<unsigned char> EncodeImage(const IconImage& image) {
  const Picture& picture = image.picture;
  if (image.bitsPerPixel != 4 && image.bitsPerPixel != 8 && image.bitsPerPixel != 32) {
    Reject(image, "icons here hold only 4, 8 or 32 bits per pixel");
  }
  if (image.size < 1 || image.size > 256 || picture.width != image.size ||
      picture.height != image.size ||
      picture.pixels.size() != static_cast<std::size_t>(picture.width * picture.height)) {
    Reject(image, "the picture is not a square of the stated size");
  }
  const std::size_t colorBytes = RowBytes(picture.width, image.bitsPerPixel) * picture.height;
  const std::size_t maskBytes = RowBytes(picture.width, 1) * picture.height;

  std::vector<unsigned char> out;
  Writer writer(out);
  writer.U32(kBitmapHeaderSize);
  writer.U32(static_cast<std::uint32_t>(picture.width));
  // An icon bitmap counts the colour bits and the mask as one image of twice the height.
  writer.U32(static_cast<std::uint32_t>(picture.height * 2));
  writer.U16(1);
  writer.U16(static_cast<unsigned>(image.bitsPerPixel));
  writer.U32(0);  // uncompressed
  writer.U32(static_cast<std::uint32_t>(colorBytes + maskBytes));
  writer.U32(0);
  writer.U32(0);
  writer.U32(0);  // a full palette for the depth
  writer.U32(0);
  WriteColorBits(image, out);
  WriteMask(picture, out);
  return out;
}

}  // namespace

std::vector<unsigned char> EncodeIcon(std::span<const IconImage> images) {
  std::vector<std::vector<unsigned char>> encoded;
  for (const IconImage& image : images) encoded.push_back(EncodeImage(image));

  std::vector<unsigned char> out;
  Writer writer(out);
  writer.U16(0);
  writer.U16(1);  // an icon, not a cursor
  writer.U16(static_cast<unsigned>(images.size()));
  std::size_t offset = kDirectoryHeaderSize + kDirectoryEntrySize * images.size();
  for (std::size_t i = 0; i < images.size(); ++i) {
    const IconImage& image = images[i];
    writer.U8(image.size == 256 ? 0 : static_cast<unsigned>(image.size));
    writer.U8(image.size == 256 ? 0 : static_cast<unsigned>(image.size));
    // The colour count is only stated when it fits the byte: 256 and more read as 0.
    writer.U8(image.bitsPerPixel == 4 ? 16 : 0);
    writer.U8(0);
    writer.U16(1);
    writer.U16(static_cast<unsigned>(image.bitsPerPixel));
    writer.U32(static_cast<std::uint32_t>(encoded[i].size()));
    writer.U32(static_cast<std::uint32_t>(offset));
    offset += encoded[i].size();
  }
  for (const std::vector<unsigned char>& bytes : encoded) {
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}
