// Opening a file to read through the walked folder's descriptor.
#include "platform/KFileInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/posix/KTargetFolder.h"
#include "ruvofoundation/KStrings.h"

namespace Kestrune {

KFileInput::KFileInput(const std::string& path) { Open(path); }

KFileInput::KFileInput(const char16_t* path) {
  std::string native;
  if (path == nullptr || Kestrune::Failed(ruvo::KUTF16ToUTF8(path, native))) {
    m_error = path == nullptr ? ENOENT : EILSEQ;
    return;
  }
  Open(native);
}

KFileInput::~KFileInput() {
  if (m_file >= 0) ::close(m_file);
}

void KFileInput::Open(const std::string& path) {
  const KTargetFolder where(path);
  if (where.error != 0) {
    m_error = where.error;
    return;
  }
  // Not blocking, so that a FIFO is refused instead of waited on; the walk followed every link it may.
  const int file = ::openat(where.folder.Get(), where.name.c_str(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat info;
  if (file < 0 || ::fstat(file, &info) != 0) {
    m_error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    m_error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  } else {
    m_file = file;
    return;
  }
  if (file >= 0) ::close(file);
}

long long KFileInput::Read(void* buffer, std::size_t size) {
  if (m_file < 0) return -1;
  for (;;) {
    const ssize_t got = ::read(m_file, buffer, size < SSIZE_MAX ? size : SSIZE_MAX);
    if (got >= 0) return got;
    if (errno != EINTR) {
      m_error = errno;
      return -1;
    }
  }
}

}  // namespace Kestrune
