#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "keyboard/pictures.h"
#include "tools/png_file.h"

// Writes the program icon's full-colour images as the PNG files a Linux desktop's icon theme
// holds: DIR/16.png, DIR/32.png, ... one per size, from the same drawings as the Windows icon.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_icon_pngs <directory>\n");
    return 2;
  }
  for (const IconImage& image : ProgramIconImages()) {
    if (image.bitsPerPixel != 32) continue;
    const std::string path = std::string(argv[1]) + "/" + std::to_string(image.size) + ".png";
    const std::vector<unsigned char> bytes = EncodePng(image.picture);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
      std::fprintf(stderr, "write_icon_pngs: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
