// The fourth preset-parser interface: video emulation and the UTF-16 save.
#pragma once

#include <cstdint>

#include "IKPresetFileParser3.h"

namespace Kestrune {

/// Appends to IKPresetFileParser3; the operation order is the published table.
class IKPresetFileParser4 : public IKPresetFileParser3 {
 public:
  static constexpr _KGUID kIID = {0x86AF7AE3, 0xDD34, 0x47B8, {0x99, 0x38, 0xAF, 0xC6, 0x41, 0xC0, 0x1C, 0xF3}};

  virtual KResult SetEmulateVideo(std::uint8_t emulate) = 0;
  virtual KResult GetEmulateVideo(std::uint8_t* emulate) = 0;
  /// Writes the document as UTF-16LE with a byte-order mark; the old file survives a failed save.
  virtual KResult SavePresetFile(const char16_t* path) = 0;

 protected:
  ~IKPresetFileParser4() = default;
};

}  // namespace Kestrune
