// The third preset-parser interface: deinterlace and crop filter settings.
#pragma once

#include <cstdint>

#include "IKPresetFileParser2.h"

namespace Kestrune {

/// Appends to IKPresetFileParser2; the operation order is the published table.
class IKPresetFileParser3 : public IKPresetFileParser2 {
 public:
  static constexpr _KGUID kIID = {0x5BFC715B, 0x230F, 0x4BAE, {0xBC, 0x31, 0x75, 0x0E, 0x97, 0x24, 0xB7, 0xB6}};

  virtual KResult SetDeinterlace(std::uint8_t apply) = 0;
  /// InfoNotFound (a success code) when the preset has no such setting.
  virtual KResult GetDeinterlace(std::uint8_t* apply) = 0;
  virtual KResult SetCrop(std::uint8_t apply, const KCropRect* rect, std::uint8_t zoom) = 0;
  virtual KResult GetCrop(std::uint8_t* apply, KCropRect* rect, std::uint8_t* zoom) = 0;

 protected:
  ~IKPresetFileParser3() = default;
};

}  // namespace Kestrune
