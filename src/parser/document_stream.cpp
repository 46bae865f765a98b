// Saving the document into a host sink, 100 bytes at a time.
#include <cstdint>
#include <cstring>
#include <memory>

#include "IKPresetSink.h"
#include "KFiles.h"
#include "parser/CKXercesPresetFileParser.h"
#include "support/KGuardedCall.h"
#include "support/KScratchFiles.h"

namespace Kestrune {

namespace {

constexpr std::size_t kChunkSize = 100;

}  // namespace

KResult CKXercesPresetFileParser::SavePresetToStream(IKPresetSink* sink) {
  if (sink == nullptr) return ErrorFailure;
  return GuardedCall(ErrorFailure, [&]() -> KResult {
    const KScratchFile saved(ruvo::RuvoGetTempFileName());
    if (saved.name.empty()) return ErrorFailure;
    const KResult result = SavePresetFile(saved.name.c_str());
    if (result != ResultOk) return result;
    std::unique_ptr<std::FILE, KCloseCFile> stream(ruvo::OpenAsCFile(saved.name.c_str(), "rb"));
    if (stream == nullptr) return ErrorFailure;  // the sink would otherwise get nothing, and success

    // The end is only seen by a read that comes up short, so a size that is a multiple of the chunk
    // size ends with an empty chunk, which the sink receives too.
    unsigned char chunk[kChunkSize];
    while (!std::feof(stream.get())) {
      std::memset(chunk, 0, sizeof chunk);
      const std::size_t read = std::fread(chunk, 1, kChunkSize, stream.get());
      if (std::ferror(stream.get())) break;
      if (sink->WriteChunk(static_cast<std::uint32_t>(read), chunk) != ResultOk) break;
    }
    stream.reset();
    return sink->Finish(true);
  });
}

}  // namespace Kestrune
