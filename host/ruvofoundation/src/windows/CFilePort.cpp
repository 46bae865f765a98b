// A file port on a C run-time descriptor over a Win32 handle, opened with the host's sharing flag.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <climits>

#include "KFiles.h"
#include "KStreams.h"

namespace ruvo {

namespace {

// Turns a path into a Win32 handle, then into a C run-time descriptor held in m_fd, which Write
// and Close work on. The access mode and sharing flag given at construction take effect only in
// Open. Close may be called repeatedly, and the destructor relies on that.
constexpr std::int32_t kAccessRead = 0;
constexpr std::int32_t kAccessWrite = 1;

}  // namespace

CFilePort::CFilePort(std::int32_t accessMode, bool shared) : m_accessMode(accessMode), m_shared(shared) {}

CFilePort::~CFilePort() { Close(); }

Kestrune::KResult CFilePort::Open(const char16_t* path) {
  const bool write = m_accessMode == kAccessWrite;
  // An access mode other than the two above is refused here, as is a second Open, which would lose
  // the first descriptor.
  if (path == nullptr || IsOpen() || (!write && m_accessMode != kAccessRead))
    return Kestrune::ErrorFileCreate;
  const std::wstring wide = KWin32Path(path);
  if (wide.empty()) return Kestrune::ErrorFileCreate;
  // An unshared port keeps others from opening the file while it is open.
  const DWORD share = m_shared ? (FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE) : 0;
  const HANDLE handle = ::CreateFileW(wide.c_str(), write ? GENERIC_WRITE : GENERIC_READ, share, nullptr,
                                      write ? CREATE_ALWAYS : OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Kestrune::ErrorFileCreate;
  const int fd =
      ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), (write ? _O_WRONLY : _O_RDONLY) | _O_BINARY);
  // Once wrapped, the handle belongs to the descriptor and _close releases both; only when
  // wrapping fails must it be closed directly.
  if (fd < 0) {
    ::CloseHandle(handle);
    return Kestrune::ErrorFileCreate;
  }
  m_fd = fd;
  return Kestrune::ResultOk;
}

Kestrune::KResult CFilePort::Write(const void* data, std::size_t size) {
  if (!IsOpen()) return Kestrune::ErrorFailure;
  if (size == 0) return Kestrune::ResultOk;
  if (data == nullptr) return Kestrune::ErrorInvalidPointer;
  const char* next = static_cast<const char*>(data);
  while (size > 0) {
    // _write returns an int, so one call is capped at INT_MAX: 3 GiB goes as 2147483647 bytes,
    // then 1073741825.
    const unsigned chunk = size < INT_MAX ? static_cast<unsigned>(size) : INT_MAX;
    const int written = ::_write(m_fd, next, chunk);
    // Zero counts as failure too, or the loop might never end; bytes already written stay in the
    // file.
    if (written <= 0) return Kestrune::ErrorFailure;
    next += written;
    size -= static_cast<std::size_t>(written);
  }
  return Kestrune::ResultOk;
}

Kestrune::KResult CFilePort::Close() {
  if (!IsOpen()) return Kestrune::ResultOk;
  const int fd = m_fd;
  // Cleared before closing, so a failed _close is not repeated on a number since reused.
  m_fd = -1;
  return ::_close(fd) == 0 ? Kestrune::ResultOk : Kestrune::ErrorFailure;
}

}  // namespace ruvo
