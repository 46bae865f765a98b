// The POSIX side of the file lock: flock(2) on the file itself. flock belongs to the open file, not to the
// process as fcntl locks do, so closing another descriptor of the same file (a read by name) keeps it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/KFileLock.h"
#include "platform/posix/KDescriptor.h"
#include "platform/posix/KTargetFolder.h"

namespace Kestrune {

namespace {

// The path is walked as a save walks it (any length, the same link rule), and the file opened through
// its folder.
int OpenForLock(const KTargetFolder& where) {
  // Non-blocking, so that a FIFO put where a file was expected cannot hold the open up.
  constexpr int kFlags = O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::openat(where.folder.Get(), where.name.c_str(), O_RDONLY | kFlags);
  // A file this process may write but not read is still locked (flock takes any descriptor).
  if (fd < 0 && errno == EACCES) fd = ::openat(where.folder.Get(), where.name.c_str(), O_WRONLY | kFlags);
  return fd;
}

// What `path` names now, looked up the same way.
bool Named(const std::string& path, struct stat& named) {
  const KTargetFolder where(path);
  return where.error == 0 &&
         ::fstatat(where.folder.Get(), where.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0;
}

KFileLock::State StateOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::uint64_t>(info.st_size), info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec,
          info.st_ctim.tv_sec * 1000000000LL + info.st_ctim.tv_nsec};
}

}  // namespace

KFileLock::KFileLock(const std::string& path) {
  const KTargetFolder where(path);
  if (where.error != 0) {
    m_error = where.error == EISDIR ? EINVAL : where.error;  // a folder is no file to lock
    return;
  }
  for (;;) {
    KDescriptor file(OpenForLock(where));
    struct stat opened {};
    if (!file.Valid() || ::fstat(file.Get(), &opened) != 0) {
      m_error = errno != 0 ? errno : EIO;
      return;
    }
    if (!S_ISREG(opened.st_mode)) {
      m_error = EINVAL;
      return;
    }
    int result = 0;
    while ((result = ::flock(file.Get(), LOCK_EX)) != 0 && errno == EINTR) {
    }
    struct stat named {};
    struct stat locked {};
    if (result != 0 || ::fstat(file.Get(), &locked) != 0) {
      m_error = errno != 0 ? errno : EIO;
      return;
    }
    // Replaced while this process waited: the lock to take is the new file's.
    if (::fstatat(where.folder.Get(), where.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        named.st_dev != locked.st_dev || named.st_ino != locked.st_ino)
      continue;
    m_state = StateOf(locked);
    m_handle = file.Release();
    return;
  }
}

KFileLock::~KFileLock() {
  if (m_handle >= 0) ::close(static_cast<int>(m_handle));  // gives the lock up with the descriptor
}

int KFileLock::ReadAll(std::string& bytes) {
  if (!Held()) return m_error;
  bytes.clear();
  char chunk[1 << 16];
  for (off_t offset = 0;;) {
    const ssize_t got = ::pread(static_cast<int>(m_handle), chunk, sizeof chunk, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    bytes.append(chunk, static_cast<std::size_t>(got));
    offset += got;
  }
}

bool KFileLock::Unchanged(const std::string& path) const {
  if (!Held()) return false;
  struct stat now {};
  struct stat named {};
  if (::fstat(static_cast<int>(m_handle), &now) != 0 || !Named(path, named)) return false;
  return StateOf(now) == m_state && named.st_dev == now.st_dev && named.st_ino == now.st_ino;
}

}  // namespace Kestrune
