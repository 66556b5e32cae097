#include "keyboard/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/icon_file.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

struct NamedPicture {
  const char* name;
  const Picture& picture;
  int width;
  int height;
};

const NamedPicture kPictures[] = {
    {"Windows logo", kWindowsLogoGlyph, 16, 17},
    {"menu", kMenuGlyph, 15, 16},
    {"up arrow", kUpArrowGlyph, 20, 19},
    {"left arrow", kLeftArrowGlyph, 19, 20},
    {"down arrow", kDownArrowGlyph, 20, 19},
    {"right arrow", kRightArrowGlyph, 19, 20},
    {"logo", kLogoPicture, 65, 27},
};

TEST(PicturesTest, EachPictureHasItsSizeAWhiteGroundAndSomethingDrawnOnIt) {
  for (const NamedPicture& entry : kPictures) {
    SCOPED_TRACE(entry.name);
    const Picture& picture = entry.picture;
    EXPECT_EQ(picture.width, entry.width);
    EXPECT_EQ(picture.height, entry.height);
    ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(entry.width * entry.height));
    EXPECT_EQ(picture.TransparentColor(), kWhite);
    EXPECT_TRUE(std::all_of(picture.pixels.begin(), picture.pixels.end(), [](std::uint32_t pixel) {
      return (pixel >> 24) == 0;
    })) << "pixels are 0x00RRGGBB";
    EXPECT_TRUE(std::any_of(picture.pixels.begin(), picture.pixels.end(), [](std::uint32_t pixel) {
      return pixel != kWhite;
    })) << "nothing is drawn";
  }
}

TEST(PicturesTest, TheArrowsAreTheUpArrowTurned) {
  const Picture& up = kUpArrowGlyph;
  const int w = up.width;
  const int h = up.height;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      ASSERT_EQ(kDownArrowGlyph.At(w - 1 - x, h - 1 - y), up.At(x, y)) << x << "," << y;
      // A quarter turn anticlockwise takes the top edge to the left edge.
      ASSERT_EQ(kLeftArrowGlyph.At(y, w - 1 - x), up.At(x, y)) << x << "," << y;
      ASSERT_EQ(kRightArrowGlyph.At(h - 1 - y, x), up.At(x, y)) << x << "," << y;
    }
  }
}

TEST(ProgramIconTest, HasTheEightSizeAndDepthPairsWithSquarePicturesOfThatSize) {
  const std::set<std::pair<int, int>> expected = {{16, 8},  {32, 8},  {48, 8}, {16, 32},
                                                  {32, 32}, {48, 32}, {16, 4}, {32, 4}};
  std::set<std::pair<int, int>> found;
  for (const IconImage& image : ProgramIconImages()) {
    SCOPED_TRACE(std::to_string(image.size) + " at " + std::to_string(image.bitsPerPixel));
    EXPECT_TRUE(found.insert({image.size, image.bitsPerPixel}).second) << "listed twice";
    EXPECT_EQ(image.picture.width, image.size);
    EXPECT_EQ(image.picture.height, image.size);
    EXPECT_EQ(image.picture.pixels.size(), static_cast<std::size_t>(image.size * image.size));
  }
  EXPECT_EQ(found, expected);
}

TEST(ProgramIconTest, EachImageUsesOnlyColoursItsDepthCanHold) {
  const std::set<std::uint32_t> vga(kVgaPalette.begin(), kVgaPalette.end());
  for (const IconImage& image : ProgramIconImages()) {
    SCOPED_TRACE(std::to_string(image.size) + " at " + std::to_string(image.bitsPerPixel));
    std::set<std::uint32_t> colors = {0x000000};  // the paletted images keep black for the mask
    bool anyTransparent = false;
    bool anyOpaque = false;
    for (std::uint32_t pixel : image.picture.pixels) {
      const std::uint32_t alpha = pixel >> 24;
      ASSERT_TRUE(alpha == 0 || alpha == 0xFF) << std::hex << pixel;
      anyTransparent |= alpha == 0;
      anyOpaque |= alpha == 0xFF;
      if (alpha == 0) continue;
      colors.insert(pixel & 0xFFFFFF);
      if (image.bitsPerPixel == 4) {
        EXPECT_TRUE(vga.count(pixel & 0xFFFFFF)) << "not a VGA colour: " << std::hex << pixel;
      }
    }
    if (image.bitsPerPixel == 8) {
      EXPECT_LE(colors.size(), 256u);
    }
    EXPECT_TRUE(anyTransparent && anyOpaque) << "the icon should stand on a transparent ground";
  }
}

// Reads an .ico file back the way Windows does, checking its structure on the way.
class IconReader {
 public:
  explicit IconReader(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}

  unsigned U8(std::size_t at) const { return bytes_.at(at); }
  unsigned U16(std::size_t at) const { return U8(at) | U8(at + 1) << 8; }
  std::uint32_t U32(std::size_t at) const { return U16(at) | std::uint32_t{U16(at + 2)} << 16; }

  struct Image {
    int width;
    int height;
    int bitCount;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, transparent ones 0
  };

  std::vector<Image> Images() const {
    EXPECT_EQ(U16(0), 0u) << "reserved";
    EXPECT_EQ(U16(2), 1u) << "type: icon";
    std::vector<Image> images;
    for (unsigned i = 0; i < U16(4); ++i) images.push_back(ReadEntry(6 + 16 * i));
    return images;
  }

 private:
  Image ReadEntry(std::size_t entry) const {
    Image image{U8(entry) == 0 ? 256 : static_cast<int>(U8(entry)),
                U8(entry + 1) == 0 ? 256 : static_cast<int>(U8(entry + 1)),
                static_cast<int>(U16(entry + 6)),
                {}};
    SCOPED_TRACE(std::to_string(image.width) + " at " + std::to_string(image.bitCount));
    EXPECT_EQ(U8(entry + 2), image.bitCount == 4 ? 16u : 0u) << "colour count";
    EXPECT_EQ(U8(entry + 3), 0u);
    EXPECT_EQ(U16(entry + 4), 1u) << "planes";
    const std::size_t size = U32(entry + 8);
    const std::size_t at = U32(entry + 12);
    EXPECT_LE(at + size, bytes_.size());

    EXPECT_EQ(U32(at), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(U32(at + 4), static_cast<std::uint32_t>(image.width));
    EXPECT_EQ(U32(at + 8), static_cast<std::uint32_t>(image.height * 2)) << "colour and mask";
    EXPECT_EQ(U16(at + 12), 1u);
    EXPECT_EQ(U16(at + 14), static_cast<unsigned>(image.bitCount));
    EXPECT_EQ(U32(at + 16), 0u) << "uncompressed";

    std::size_t next = at + 40;
    std::vector<std::uint32_t> palette;
    if (image.bitCount <= 8) {
      const std::size_t count = U32(at + 32) != 0 ? U32(at + 32) : std::size_t{1} << image.bitCount;
      for (std::size_t i = 0; i < count; ++i, next += 4) palette.push_back(U32(next) & 0xFFFFFF);
    }
    const std::size_t colorStride = (image.width * image.bitCount + 31) / 32 * 4;
    const std::size_t maskStride = (image.width + 31) / 32 * 4;
    const std::size_t mask = next + colorStride * image.height;
    EXPECT_EQ(mask + maskStride * image.height, at + size) << "the entry's byte count";

    for (int y = 0; y < image.height; ++y) {
      const std::size_t row = next + colorStride * (image.height - 1 - y);
      const std::size_t maskRow = mask + maskStride * (image.height - 1 - y);
      for (int x = 0; x < image.width; ++x) {
        const bool transparent = (U8(maskRow + x / 8) >> (7 - x % 8)) & 1;
        std::uint32_t pixel;
        if (image.bitCount == 32) {
          pixel = U32(row + 4 * x);
          EXPECT_EQ(transparent, (pixel >> 24) == 0) << "mask and alpha disagree";
        } else {
          const int perByte = 8 / image.bitCount;
          const unsigned index =
              (U8(row + x / perByte) >> (perByte - 1 - x % perByte) * image.bitCount) &
              ((1u << image.bitCount) - 1);
          pixel = 0xFF000000 | palette.at(index);
          if (transparent) {
            EXPECT_EQ(pixel, 0xFF000000) << "a transparent pixel must XOR black";
          }
        }
        image.pixels.push_back(transparent ? 0 : pixel);
      }
    }
    return image;
  }

  const std::vector<unsigned char>& bytes_;
};

std::vector<std::uint32_t> ExpectedPixels(const Picture& picture) {
  std::vector<std::uint32_t> pixels;
  for (std::uint32_t pixel : picture.pixels) pixels.push_back((pixel >> 24) == 0 ? 0 : pixel);
  return pixels;
}

TEST(IconFileTest, EncodedImagesReadBackAsDrawnInTheGivenOrder) {
  // Odd widths make every row and mask row need padding, and put pixels in both halves of a
  // byte.
  static const std::uint32_t odd[25] = {
      0xFF000000, 0x00000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF808080,
      0x00000000, 0xFFC0C0C0, 0xFF800000, 0x00000000, 0x00000000, 0xFF00FFFF, 0xFFFFFF00,
      0xFF008080, 0xFF000080, 0xFF800080, 0xFF808000, 0xFF008000, 0xFFFF00FF, 0x00000000,
      0xFF000000, 0xFFFFFFFF, 0x00000000, 0xFF0000FF,
  };
  const Picture oddPicture{5, 5, odd};
  const std::vector<IconImage> oddImages = {
      {5, 4, oddPicture}, {5, 8, oddPicture}, {5, 32, oddPicture}};
  const std::span<const IconImage> program = ProgramIconImages();
  for (std::span<const IconImage> images : {program, std::span<const IconImage>(oddImages)}) {
    const std::vector<unsigned char> file = EncodeIcon(images);
    const std::vector<IconReader::Image> read = IconReader(file).Images();
    ASSERT_EQ(read.size(), images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
      SCOPED_TRACE(std::to_string(images[i].size) + " at " +
                   std::to_string(images[i].bitsPerPixel));
      EXPECT_EQ(read[i].width, images[i].size);
      EXPECT_EQ(read[i].height, images[i].size);
      EXPECT_EQ(read[i].bitCount, images[i].bitsPerPixel);
      EXPECT_EQ(read[i].pixels, ExpectedPixels(images[i].picture));
    }
  }
}

TEST(IconFileTest, RefusesImagesTheirDepthCannotHold) {
  static const std::uint32_t offVga[4] = {0xFF123456, 0xFF000000, 0xFF000000, 0xFF000000};
  static const std::uint32_t halfAlpha[4] = {0x80FFFFFF, 0xFF000000, 0xFF000000, 0xFF000000};
  static const std::vector<std::uint32_t> manyColors = [] {
    std::vector<std::uint32_t> pixels;
    for (std::uint32_t i = 0; i < 17 * 17; ++i) pixels.push_back(0xFF000000 | (i * 0x010101));
    return pixels;
  }();
  const struct {
    const char* name;
    IconImage image;
  } cases[] = {
      {"a colour outside the VGA palette at 4 bits", {2, 4, Picture{2, 2, offVga}}},
      {"partial alpha at 8 bits", {2, 8, Picture{2, 2, halfAlpha}}},
      {"257 and more colours at 8 bits", {17, 8, Picture{17, 17, manyColors}}},
      {"a size that is not the picture's", {4, 32, Picture{2, 2, offVga}}},
      {"an unsupported depth", {2, 24, Picture{2, 2, offVga}}},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.name);
    EXPECT_THROW(EncodeIcon(std::span(&entry.image, 1)), std::invalid_argument);
  }
}

TEST(IconFileTest, TheCommittedIconMatchesItsDrawings) {
  const std::string path =
      std::string(ONSCREEN_KEYBOARD_SOURCE_DIR) + "/platform/win32/resources/onscreen-keyboard.ico";
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file) << "cannot read " << path;
  const std::vector<unsigned char> committed((std::istreambuf_iterator<char>(file)),
                                             std::istreambuf_iterator<char>());
  EXPECT_TRUE(committed == EncodeIcon(ProgramIconImages()))
      << "the drawings changed: run `write_icon " << path << "` and commit the result";
}

}  // namespace
