// Whole-file reads and direct writes through POSIX descriptors, so that a pipe or a terminal is read and
// written like any file.
#include "platform/KFileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/KReadDescriptor.h"

namespace Kestrune {

// Moves whole byte strings between files, devices or open descriptors and the caller. The int
// results are 0 on success or an errno value, so callers test for non-zero. Descriptors opened
// here are closed here; one passed in stays open.
int KReadFile(const std::string& path, std::string& bytes, std::uint64_t limit) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  const int error = KReadDescriptor(fd, bytes, limit);
  close(fd);
  return error;
}

int KWriteToDescriptor(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    // A write that takes no bytes becomes EIO; retrying it could loop forever.
    if (wrote <= 0) return wrote < 0 && errno != 0 ? errno : EIO;
    done += static_cast<std::size_t>(wrote);
  }
  return 0;
}

int KWriteToDevice(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  const int error = KWriteToDescriptor(fd, bytes);
  // The first error wins: a failed close is reported only when all bytes were written.
  if (close(fd) != 0 && error == 0) return errno;
  return error;
}

int KMakeFolder(const std::string& path) {
  // Makes one level only: a missing parent gives ENOENT.
  return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST ? 0 : errno;
}

bool KIsTerminal(KStandardStream stream) { return isatty(stream) == 1; }

bool KStandardInputIs(const std::string& path) {
  struct stat input {};
  struct stat named {};
  // Device and inode together identify a file, so a hard link or symlink to it matches too.
  return fstat(kStandardInput, &input) == 0 && S_ISREG(input.st_mode) && stat(path.c_str(), &named) == 0 &&
         input.st_dev == named.st_dev && input.st_ino == named.st_ino;
}

}  // namespace Kestrune
