// A buffered write stream over a file port.
#include <cstring>
#include <new>

#include "KStreams.h"

namespace ruvo {

CWriteStream::CWriteStream(CFilePort* port, std::int32_t byteOrder, std::uint32_t bufferSize,
                           std::uint32_t /*reserved*/, bool ownsPort)
    : m_port(port), m_ownsPort(ownsPort) {
  if (port == nullptr)
    m_state = Kestrune::ErrorInvalidPointer;
  else if (byteOrder != KestByteOrder_Native)
    m_state = Kestrune::ErrorFailure;
  // Without memory for the buffer the stream still works, writing straight through.
  m_buffer.reset(new (std::nothrow) unsigned char[bufferSize]);
  if (m_buffer) m_capacity = bufferSize;
}

CWriteStream::~CWriteStream() {
  Flush(false);
  if (m_ownsPort) delete m_port;
}

Kestrune::KResult CWriteStream::Emit(const unsigned char* data, std::size_t size) {
  if (Kestrune::Succeeded(m_state)) m_state = m_port->Write(data, size);
  return m_state;
}

Kestrune::KResult CWriteStream::Write(const void* data, std::uint32_t size) {
  if (Kestrune::Failed(m_state)) return m_state;
  if (m_ended) return Kestrune::ErrorFailure;
  if (size == 0) return Kestrune::ResultOk;
  if (data == nullptr) return Kestrune::ErrorInvalidPointer;
  const unsigned char* next = static_cast<const unsigned char*>(data);
  std::size_t left = size;
  if (m_used + left > m_capacity) {
    if (Kestrune::Failed(Flush(false))) return m_state;
    // What does not fit an empty buffer goes straight to the port instead of being copied piecemeal.
    if (left >= m_capacity) return Emit(next, left);
  }
  std::memcpy(m_buffer.get() + m_used, next, left);
  m_used += left;
  return Kestrune::ResultOk;
}

Kestrune::KResult CWriteStream::Flush(bool final) {
  if (final) m_ended = true;
  if (Kestrune::Failed(m_state) || m_used == 0) return m_state;
  const std::size_t used = m_used;
  m_used = 0;
  return Emit(m_buffer.get(), used);
}

}  // namespace ruvo
