// A file port and a buffered write stream over it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "KExportFoundation.h"
#include "KResult.h"

namespace ruvo {

/// Byte order of a write stream. 1 keeps bytes as they are in memory.
enum KestByteOrdering : std::int32_t { KestByteOrder_Native = 1, KestByteOrder_Swapped = 2 };

/// A file opened for writing (access mode 1) or reading (access mode 0).
class RUVOFOUNDATION_API CFilePort {
 public:
  CFilePort(std::int32_t accessMode, bool shared);
  ~CFilePort();
  CFilePort(const CFilePort&) = delete;
  CFilePort& operator=(const CFilePort&) = delete;

  /// Opens `path`; writing truncates an existing file. ErrorFileCreate when it cannot be opened.
  Kestrune::KResult Open(const char16_t* path);
  /// Writes all `size` bytes or fails with ErrorFailure.
  Kestrune::KResult Write(const void* data, std::size_t size);
  /// Closes the file; ErrorFailure when the operating system reports an error. Closing twice is harmless.
  Kestrune::KResult Close();
  bool IsOpen() const { return m_file != nullptr; }

 private:
  std::FILE* m_file = nullptr;
  std::int32_t m_accessMode;
};

/// Buffers writes to a CFilePort; the port must outlive the stream.
class RUVOFOUNDATION_API CWriteStream {
 public:
  CWriteStream(CFilePort* port, std::int32_t byteOrder, std::uint32_t bufferSize, std::uint32_t reserved,
               bool ownsPort);
  ~CWriteStream();
  CWriteStream(const CWriteStream&) = delete;
  CWriteStream& operator=(const CWriteStream&) = delete;

  /// Appends `size` bytes; flushes the buffer to the port as it fills.
  Kestrune::KResult Write(const void* data, std::uint32_t size);
  /// Sends the buffered bytes to the port (`final` marks the last flush).
  Kestrune::KResult Flush(bool final);

 private:
  CFilePort* m_port;
  std::vector<unsigned char> m_buffer;
  std::size_t m_used = 0;
  bool m_ownsPort;
};

}  // namespace ruvo
