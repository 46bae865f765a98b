// Saving the document into a host sink, 100 bytes at a time.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include <xercesc/framework/XMLFormatter.hpp>

#include "IKPresetSink.h"
#include "parser/CKXercesPresetFileParser.h"
#include "support/KGuardedCall.h"

using namespace xercesc;

namespace Kestrune {

namespace {

constexpr std::size_t kChunkSize = 100;

// Collects the serializer's bytes; the sink hears of them only once they are all there.
class KMemoryTarget : public XMLFormatTarget {
 public:
  void writeChars(const XMLByte* bytes, XMLSize_t count, XMLFormatter*) override {
    m_bytes.append(reinterpret_cast<const char*>(bytes), count);
  }
  const std::string& Bytes() const { return m_bytes; }

 private:
  std::string m_bytes;
};

}  // namespace

// The document is serialized into memory, exactly as a save to a file writes it, and handed on as a
// read of that file would: chunks of 100 bytes and a last short one, which is empty when the size is a
// multiple of 100 (the end is only seen by the read that finds nothing).
KResult CKXercesPresetFileParser::SavePresetToStream(IKPresetSink* sink) {
  if (sink == nullptr || m_implementation == nullptr || m_document == nullptr) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    KMemoryTarget target;
    if (Serialize(&target) != ResultOk) return ErrorFailure;
    const std::string& bytes = target.Bytes();
    unsigned char chunk[kChunkSize];
    std::size_t offset = 0;
    for (;;) {
      const std::size_t size = std::min(kChunkSize, bytes.size() - offset);
      std::memset(chunk, 0, sizeof chunk);
      std::memcpy(chunk, bytes.data() + offset, size);
      offset += size;
      if (sink->WriteChunk(static_cast<std::uint32_t>(size), chunk) != ResultOk || size < kChunkSize) break;
    }
    return sink->Finish(true);
  });
}

}  // namespace Kestrune
