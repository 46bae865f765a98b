// The host object that receives the bytes of a streamed save.
#pragma once

#include <cstdint>

#include "IKUnknown.h"

namespace Kestrune {

/// Receives a saved preset in chunks; implemented by the host.
class IKPresetSink : public IKUnknown {
 public:
  static constexpr _KGUID kIID = {0x6F1C2A4E, 0x83B7, 0x4D52, {0xA9, 0x1E, 0x5C, 0x27, 0xD0, 0x44, 0x9B, 0x13}};

  /// Takes `size` bytes; a non-zero result asks the library to stop sending.
  virtual KResult WriteChunk(std::uint32_t size, const void* bytes) = 0;
  /// Ends the stream (always called with true); its result is the save's result.
  virtual KResult Finish(bool complete) = 0;

 protected:
  ~IKPresetSink() = default;
};

}  // namespace Kestrune
