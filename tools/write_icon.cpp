#include <cstdio>
#include <exception>
#include <fstream>
#include <vector>

#include "keyboard/pictures.h"
#include "tools/icon_file.h"

// Writes the program icon the Windows build embeds, so the committed file can be remade from
// the drawings whenever they change.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_icon <out.ico>\n");
    return 2;
  }
  try {
    const std::vector<unsigned char> bytes = EncodeIcon(ProgramIconImages());
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
      std::fprintf(stderr, "write_icon: cannot write %s\n", argv[1]);
      return 1;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "write_icon: %s\n", error.what());
    return 1;
  }
  return 0;
}
