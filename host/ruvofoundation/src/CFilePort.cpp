// The file port's checks, the same on every side; the system's calls are the side's (KSystemFiles.h).
#include "KFiles.h"
#include "KStreams.h"
#include "KSystemFiles.h"

namespace ruvo {

namespace {

// Checks port state and arguments, then hands the work to the System* calls. Open must succeed
// before Write is accepted, and after Close the same port can open another file.
constexpr std::int32_t kAccessRead = 0;
constexpr std::int32_t kAccessWrite = 1;

}  // namespace

CFilePort::CFilePort(std::int32_t accessMode, bool shared) : m_accessMode(accessMode), m_shared(shared) {}

CFilePort::~CFilePort() { Close(); }

Kestrune::KResult CFilePort::Open(const char16_t* path) {
  const bool write = m_accessMode == kAccessWrite;
  // Opening over a live descriptor would overwrite m_fd and leave the first file open with no
  // owner.
  if (path == nullptr || IsOpen() || (!write && m_accessMode != kAccessRead))
    return Kestrune::ErrorFileCreate;
  const int fd = SystemOpenPort(path, write, m_shared);
  if (fd < 0) return Kestrune::ErrorFileCreate;
  m_fd = fd;
  return Kestrune::ResultOk;
}

Kestrune::KResult CFilePort::Write(const void* data, std::size_t size) {
  if (!IsOpen()) return Kestrune::ErrorFailure;
  if (size == 0) return Kestrune::ResultOk;
  if (data == nullptr) return Kestrune::ErrorInvalidPointer;
  return SystemWritePort(m_fd, static_cast<const char*>(data), size) ? Kestrune::ResultOk
                                                                     : Kestrune::ErrorFailure;
}

Kestrune::KResult CFilePort::Close() {
  if (!IsOpen()) return Kestrune::ResultOk;
  const int fd = m_fd;
  // Cleared before the system call, so even a failed close leaves the port closed and the
  // destructor cannot close a reused descriptor number.
  m_fd = -1;
  return SystemClosePort(fd) ? Kestrune::ResultOk : Kestrune::ErrorFailure;
}

}  // namespace ruvo
