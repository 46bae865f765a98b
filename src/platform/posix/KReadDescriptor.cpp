// The one whole-descriptor reader of the POSIX side, for files, pipes and devices alike.
#include "platform/posix/KReadDescriptor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Kestrune {

namespace {

constexpr std::size_t kReadBlock = 64 * 1024;

}  // namespace

int KReadDescriptor(int fd, std::string& bytes, std::uint64_t limit) {
  bytes.clear();
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    if (static_cast<std::uint64_t>(info.st_size) > limit) return EFBIG;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  }
  char block[kReadBlock];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got == 0) return 0;
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A device or pipe that never ends (/dev/zero) would fill the memory.
    if (bytes.size() + static_cast<std::uint64_t>(got) > limit) return EFBIG;
    bytes.append(block, static_cast<std::size_t>(got));
  }
}

}  // namespace Kestrune
