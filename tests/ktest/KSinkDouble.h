// The host's sink for streamed saves, as the tests, the fuzzers and the stress test stand it in.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "IKPresetSink.h"
#include "support/KUnknownObject.h"

namespace ktest {

/// Records every chunk and every Finish it is given, refuses chunks from a chosen one on, and ends the
/// stream with the answer it is told to give. Lives on its user's stack: AddRef and Release count
/// nothing.
class SinkDouble final
    : public Kestrune::KUnknownObject<Kestrune::KRefCounting::kNone, Kestrune::IKPresetSink> {
 public:
  Kestrune::KResult WriteChunk(std::uint32_t size, const void* bytes) override {
    sizes.push_back(size);
    if (bytes != nullptr)
      received.append(static_cast<const char*>(bytes), size);
    else if (size != 0)
      ++chunksWithoutBytes;
    return refuseFrom != 0 && sizes.size() >= refuseFrom ? refusal : Kestrune::ResultOk;
  }
  Kestrune::KResult Finish(bool complete) override {
    finishes.push_back(complete);
    return finishResult;
  }

  /// WriteChunk and Finish calls so far.
  std::size_t Calls() const { return sizes.size() + finishes.size(); }
  /// The size of the largest chunk so far (0 when none came).
  std::uint32_t LargestChunk() const {
    return sizes.empty() ? 0 : *std::max_element(sizes.begin(), sizes.end());
  }

  // What it was given.
  std::vector<std::uint32_t> sizes;    ///< each chunk's size, in order
  std::string received;                ///< the bytes of all chunks, in order
  std::size_t chunksWithoutBytes = 0;  ///< chunks with a size but a null pointer
  std::vector<bool> finishes;          ///< each Finish's argument

  // How it answers.
  std::size_t refuseFrom = 0;  ///< from this chunk on (1 for the first; 0 never) WriteChunk answers `refusal`
  Kestrune::KResult refusal = Kestrune::ErrorFailure;
  Kestrune::KResult finishResult = Kestrune::ResultOk;  ///< Finish's answer, which becomes the save's result
};

}  // namespace ktest
