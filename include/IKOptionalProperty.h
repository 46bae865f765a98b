// The interface of a switchable property: an on/off state and two stored texts.
#pragma once

#include <cstdint>

#include "IKUnknown.h"
#include "KDataType.h"

namespace Kestrune {

/// A property the user can switch on or off (saved with `Flags` 1 or 2).
class IKOptionalProperty : public IKUnknown {
 public:
  static constexpr _KGUID kIID = {0xAE25BF7A, 0xFACB, 0x45A2, {0xAD, 0x7F, 0x03, 0xEB, 0x5F, 0x37, 0xFE, 0x5A}};

  /// Reads text 0 or 1 by the two-call convention; the length is required.
  virtual KResult GetOptionalText(std::uint32_t index, char16_t* buffer, std::uint32_t* length) = 0;
  /// Replaces text 0 or 1; a null text clears it.
  virtual KResult SetOptionalText(std::uint32_t index, const char16_t* text) = 0;
  /// The data type of the wrapped property.
  virtual KResult GetOptionalDataType(KDataType* type) = 0;
  /// Non-zero when the property is switched on.
  virtual KResult GetOptionalState(std::uint8_t* state) = 0;
  virtual KResult SetOptionalState(std::uint8_t state) = 0;

 protected:
  ~IKOptionalProperty() = default;
};

}  // namespace Kestrune
