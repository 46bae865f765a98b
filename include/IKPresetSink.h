/// \file
/// The host object that receives the bytes of a streamed save.
#pragma once

#include <cstdint>

#include "IKUnknown.h"

namespace Kestrune {

/// Receives a saved preset in chunks; implemented by the host.
class IKPresetSink : public IKUnknown {
 public:
  /// The identifier of the host's sink interface: {6F1C2A4E-83B7-4D52-A91E-5C27D0449B13}.
  static constexpr _KGUID kIID = {
      0x6F1C2A4E, 0x83B7, 0x4D52, {0xA9, 0x1E, 0x5C, 0x27, 0xD0, 0x44, 0x9B, 0x13}};

  /// Takes the next `size` bytes of the saved preset (at most 100; the last chunk is shorter, maybe
  /// empty). The bytes are only valid during the call.
  /// \return ResultOk to go on; anything else ends the sending (Finish is still called).
  virtual KResult WriteChunk(std::uint32_t size, const void* bytes) = 0;
  /// Ends the stream; the plug-in always passes true.
  /// \return the result SavePresetToStream returns.
  virtual KResult Finish(bool complete) = 0;

 protected:
  ~IKPresetSink() = default;
};

}  // namespace Kestrune
