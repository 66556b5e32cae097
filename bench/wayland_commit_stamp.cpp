// Preloaded by the benchmark into the Wayland client whose start it times: notes the wall-clock
// time of the client's first commit of a surface that has a buffer attached, as the client sends
// it, and writes it once to the file $OSK_BENCH_COMMIT_STAMP. It reads only the headers of the
// messages (object and request number), never their arguments, and nothing after that commit,
// so what the client types stays its own.
#include <dlfcn.h>
#include <sys/socket.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// wl_surface.attach(buffer, x, y) is request 1 and eight bytes of header plus three arguments;
// wl_surface.commit is request 6 with no arguments. No other request a client sends before its
// first paint has the first shape on an object that later gets the second.
constexpr std::uint32_t kAttach = 1, kAttachSize = 20, kCommit = 6, kCommitSize = 8;

// No C++ runtime here: loaded into a program that carries its own, a shared one would add its
// load time and memory to what is measured.
bool stamped = false;
std::uint32_t attached[64];
std::size_t attachedCount = 0;

bool Attached(std::uint32_t object) {
  for (std::size_t i = 0; i < attachedCount; ++i) {
    if (attached[i] == object) return true;
  }
  return false;
}

void Stamp() {
  stamped = true;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const char* path = std::getenv("OSK_BENCH_COMMIT_STAMP");
  if (path == nullptr) return;
  if (std::FILE* file = std::fopen(path, "w")) {
    std::fprintf(file, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
    std::fclose(file);
  }
}

void Scan(const msghdr* message) {
  // libwayland sends whole messages from its ring buffer, at most two pieces.
  unsigned char bytes[65536];
  std::size_t length = 0;
  for (std::size_t i = 0; i < message->msg_iovlen; ++i) {
    const iovec& piece = message->msg_iov[i];
    if (length + piece.iov_len > sizeof bytes) return;
    std::memcpy(bytes + length, piece.iov_base, piece.iov_len);
    length += piece.iov_len;
  }
  for (std::size_t at = 0; at + 8 <= length && !stamped;) {
    std::uint32_t object = 0, word = 0;
    std::memcpy(&object, bytes + at, 4);
    std::memcpy(&word, bytes + at + 4, 4);
    const std::uint32_t size = word >> 16, opcode = word & 0xffff;
    if (size < 8) return;
    if (opcode == kAttach && size == kAttachSize &&
        attachedCount < sizeof attached / sizeof attached[0]) {
      attached[attachedCount++] = object;
    }
    if (opcode == kCommit && size == kCommitSize && Attached(object)) Stamp();
    at += size;
  }
}

}  // namespace

extern "C" ssize_t sendmsg(int fd, const msghdr* message, int flags) {
  using Send = ssize_t (*)(int, const msghdr*, int);
  static const Send send = reinterpret_cast<Send>(dlsym(RTLD_NEXT, "sendmsg"));
  if (!stamped && message != nullptr) Scan(message);
  return send(fd, message, flags);
}
