// A file port and a buffered write stream over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "KExportFoundation.h"
#include "KResult.h"

namespace ruvo {

/// Byte order of a write stream. 1 keeps bytes as they are in memory, the only order this library writes.
enum KestByteOrdering : std::int32_t { KestByteOrder_Native = 1 };

/// A file opened for writing (access mode 1) or reading (access mode 0). Symlinks are not followed.
class RUVOFOUNDATION_API CFilePort {
 public:
  /// `shared` is the host's sharing flag: on Windows an unshared port keeps others from opening the file
  /// while it is open; POSIX files are always shared.
  CFilePort(std::int32_t accessMode, bool shared);
  ~CFilePort();
  CFilePort(const CFilePort&) = delete;
  CFilePort& operator=(const CFilePort&) = delete;

  /// Opens `path`; writing creates the file (mode 0600) or truncates an existing one. ErrorFileCreate
  /// when it cannot be opened, the port is already open or the access mode is unknown.
  Kestrune::KResult Open(const char16_t* path);
  /// Writes all `size` bytes or fails with ErrorFailure.
  Kestrune::KResult Write(const void* data, std::size_t size);
  /// Closes the file; ErrorFailure when the operating system reports an error. Closing twice is harmless.
  Kestrune::KResult Close();
  /// True between a successful Open and Close.
  bool IsOpen() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
  std::int32_t m_accessMode;
  bool m_shared = true;
};

/// Buffers writes to a CFilePort; the port must outlive the stream unless the stream owns it. The first
/// failure sticks: every later Write and Flush returns it, so no write is silently lost in the middle.
class RUVOFOUNDATION_API CWriteStream {
 public:
  /// `reserved` is unused; an owned port is deleted with the stream. A byte order other than native, or
  /// a null port, makes every write fail.
  CWriteStream(CFilePort* port, std::int32_t byteOrder, std::uint32_t bufferSize, std::uint32_t reserved,
               bool ownsPort);
  /// Flushes what is still buffered (a failure there can no longer be reported; flush first to see it).
  ~CWriteStream();
  CWriteStream(const CWriteStream&) = delete;
  CWriteStream& operator=(const CWriteStream&) = delete;

  /// Appends `size` bytes; flushes the buffer to the port as it fills.
  Kestrune::KResult Write(const void* data, std::uint32_t size);
  /// Sends the buffered bytes to the port; a `final` flush ends the stream, later writes fail.
  Kestrune::KResult Flush(bool final);

 private:
  Kestrune::KResult Emit(const unsigned char* data, std::size_t size);

  CFilePort* m_port;
  std::unique_ptr<unsigned char[]> m_buffer;
  std::size_t m_capacity = 0;
  std::size_t m_used = 0;
  Kestrune::KResult m_state = Kestrune::ResultOk;
  bool m_ended = false;
  bool m_ownsPort;
};

}  // namespace ruvo
