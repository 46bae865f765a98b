// The foundation's files on POSIX descriptors and 8-bit (UTF-8) paths.
#include "KSystemFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "KFiles.h"
#include "KNativeText.h"

namespace ruvo {

// POSIX files are always shared.
int SystemOpenPort(const char16_t* path, bool write, bool /*shared*/) {
  const std::string native = KNativePath(path);
  if (native.empty()) return -1;
  // Not following a symlink keeps a planted link from redirecting the write.
  const int flags = (write ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC;
  int fd;
  do {
    fd = ::open(native.c_str(), flags, 0600);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool SystemWritePort(int fd, const char* data, std::size_t size) {
  // write() may take fewer bytes than asked (a signal, a pipe, a full quota); keep going until all are
  // taken or it reports a real error.
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size < SSIZE_MAX ? size : SSIZE_MAX);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Linux releases the descriptor even when close() is interrupted, so EINTR is not retried.
bool SystemClosePort(int fd) { return ::close(fd) == 0 || errno == EINTR; }

bool SystemDeleteFile(const char16_t* path) noexcept {
  // Deleting is what clean-up does, often while an allocation failure unwinds: the 8-bit path is built
  // on the stack. A path longer than PATH_MAX names no file anyway.
  char native[PATH_MAX];
  return UTF16ToUTF8Into(path, native, sizeof native) && ::unlink(native) == 0;
}

std::FILE* SystemOpenCFile(const char16_t* path, const char* mode) {
  const std::string native = KNativePath(path);
  return native.empty() ? nullptr : std::fopen(native.c_str(), mode);
}

bool SystemChmod(const char16_t* path, int mode) {
  const std::string native = KNativePath(path);
  return !native.empty() && ::chmod(native.c_str(), static_cast<mode_t>(mode) & 07777) == 0;
}

}  // namespace ruvo
