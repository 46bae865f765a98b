// A file port on a POSIX descriptor.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "KFiles.h"
#include "KStreams.h"

namespace ruvo {

namespace {

constexpr std::int32_t kAccessRead = 0;
constexpr std::int32_t kAccessWrite = 1;

int OpenFlags(std::int32_t accessMode) {
  // Not following a symlink keeps a planted link from redirecting the write.
  const int common = O_NOFOLLOW | O_CLOEXEC;
  if (accessMode == kAccessWrite) return O_WRONLY | O_CREAT | O_TRUNC | common;
  if (accessMode == kAccessRead) return O_RDONLY | common;
  return -1;
}

}  // namespace

CFilePort::CFilePort(std::int32_t accessMode, bool /*shared*/) : m_accessMode(accessMode) {}

CFilePort::~CFilePort() { Close(); }

Kestrune::KResult CFilePort::Open(const char16_t* path) {
  const int flags = OpenFlags(m_accessMode);
  if (path == nullptr || IsOpen() || flags < 0) return Kestrune::ErrorFileCreate;
  const std::string native = KNativePath(path);
  if (native.empty()) return Kestrune::ErrorFileCreate;
  int fd;
  do {
    fd = ::open(native.c_str(), flags, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Kestrune::ErrorFileCreate;
  m_fd = fd;
  return Kestrune::ResultOk;
}

Kestrune::KResult CFilePort::Write(const void* data, std::size_t size) {
  if (!IsOpen()) return Kestrune::ErrorFailure;
  if (size == 0) return Kestrune::ResultOk;
  if (data == nullptr) return Kestrune::ErrorInvalidPointer;
  const char* next = static_cast<const char*>(data);
  // write() may take fewer bytes than asked (a signal, a pipe, a full quota); keep going until all are
  // taken or it reports a real error.
  while (size > 0) {
    const ssize_t written = ::write(m_fd, next, size < SSIZE_MAX ? size : SSIZE_MAX);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return Kestrune::ErrorFailure;
    next += written;
    size -= static_cast<std::size_t>(written);
  }
  return Kestrune::ResultOk;
}

Kestrune::KResult CFilePort::Close() {
  if (!IsOpen()) return Kestrune::ResultOk;
  const int fd = m_fd;
  m_fd = -1;
  // Linux releases the descriptor even when close() is interrupted, so EINTR is not retried.
  if (::close(fd) != 0 && errno != EINTR) return Kestrune::ErrorFailure;
  return Kestrune::ResultOk;
}

}  // namespace ruvo
