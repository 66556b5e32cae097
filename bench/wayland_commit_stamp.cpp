// Preloaded by the benchmark into the Wayland client whose start it times: notes the wall-clock
// time of each commit that brings the client's surface a new picture (a commit after an attach
// of a buffer), as the client sends it, and keeps the file $OSK_BENCH_COMMIT_STAMP holding
// "first last count": the first such commit, the latest and how many there were. The surface
// is the first one given a buffer (a cursor's comes later, if at all). The benchmark reads the
// file once the client has been still a while, so a second full picture sent right after the
// first shows in the start it measures. It reads only the headers of the messages (object and
// request number), never their arguments, so what the client types stays its own.
#include <dlfcn.h>
#include <sys/socket.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// wl_surface.attach(buffer, x, y) is request 1 and eight bytes of header plus three arguments;
// wl_surface.commit is request 6 with no arguments. The virtual keyboard's key request has the
// first shape too, but no request these clients send to that object has the second.
constexpr std::uint32_t kAttach = 1, kAttachSize = 20, kCommit = 6, kCommitSize = 8;

// No C++ runtime here: loaded into a program that carries its own, a shared one would add its
// load time and memory to what is measured.
std::uint32_t surface = 0;
bool attached = false;
long long first = 0, last = 0, pictures = 0;

void Stamp() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  last = static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
  if (pictures++ == 0) first = last;
  const char* path = std::getenv("OSK_BENCH_COMMIT_STAMP");
  if (path == nullptr) return;
  // Written beside it and renamed, so the benchmark never reads half a line.
  char written[4096];
  if (std::snprintf(written, sizeof written, "%s.new", path) >= static_cast<int>(sizeof written))
    return;
  if (std::FILE* file = std::fopen(written, "w")) {
    std::fprintf(file, "%lld %lld %lld\n", first, last, pictures);
    std::fclose(file);
    std::rename(written, path);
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
  bool stamp = false;
  for (std::size_t at = 0; at + 8 <= length;) {
    std::uint32_t object = 0, word = 0;
    std::memcpy(&object, bytes + at, 4);
    std::memcpy(&word, bytes + at + 4, 4);
    const std::uint32_t size = word >> 16, opcode = word & 0xffff;
    if (size < 8) return;
    if (opcode == kAttach && size == kAttachSize && (surface == 0 || object == surface)) {
      surface = object;
      attached = true;
    }
    if (opcode == kCommit && size == kCommitSize && object == surface && attached) {
      attached = false;
      stamp = true;
    }
    at += size;
  }
  if (stamp) Stamp();
}

}  // namespace

extern "C" ssize_t sendmsg(int fd, const msghdr* message, int flags) {
  using Send = ssize_t (*)(int, const msghdr*, int);
  static const Send send = reinterpret_cast<Send>(dlsym(RTLD_NEXT, "sendmsg"));
  const ssize_t sent = send(fd, message, flags);
  if (sent >= 0 && message != nullptr) Scan(message);
  return sent;
}
