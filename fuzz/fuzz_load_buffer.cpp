// Fuzzed bytes as a preset held in memory: loaded with LoadPresetFromBuffer, read through every getter,
// built on and saved to a sink. The bytes go to the parser as they are, so the input may be UTF-8 (the
// dictionary's form) or UTF-16 with its byte-order mark (the saved form); an odd last byte is dropped.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "KFuzzHost.h"
#include "ktest/KPresetWalk.h"
#include "ktest/KSinkDouble.h"

using namespace Kestrune;

namespace {

// Building calls on a loaded document, which has no root to build under.
void BuildOn(IKPresetFileParser4& reader) {
  reader.SetPresetName(u"fuzz");
  reader.AddMediaEntries(1);
  reader.SetMediaFormat(0, KMediaKind_Video);
  reader.SetCodecName(KMediaKind_Video, u"codec");
  reader.AddTarget(7, u"target");
  reader.AddPreFilter(3, 1);
  reader.AddPostEncodeCmd(4);
  reader.SetDeinterlace(1);
  KCropRect rect{1, 2, 3, 4};
  reader.SetCrop(1, &rect, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kfuzz::KFuzzHost& host = kfuzz::KFuzzHost::Get();
  std::vector<char16_t> text(size / 2);
  if (!text.empty()) std::memcpy(text.data(), data, text.size() * sizeof(char16_t));
  {
    auto reader = host.NewReader();
    if (Succeeded(reader->LoadPresetFromBuffer(text.data(), static_cast<std::uint32_t>(text.size())))) {
      ktest::WalkPreset(*reader.Get());
      ktest::SinkDouble sink;
      reader->SavePresetToStream(&sink);
      // Chunks are at most 100 bytes, and each comes with its bytes.
      if (sink.LargestChunk() > 100 || sink.chunksWithoutBytes != 0) __builtin_trap();
      BuildOn(*reader.Get());
      ktest::WalkPreset(*reader.Get());
    }
  }
  host.CheckNoneLive();
  return 0;
}
