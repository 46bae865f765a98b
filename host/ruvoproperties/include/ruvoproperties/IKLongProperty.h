// The type interface of a 32-bit integer property.
#pragma once

#include <cstdint>

#include "IKProperty.h"

namespace Kestrune {

/// A 32-bit integer within a range (KDataType_LONG signed, KDataType_DWORD the same bits unsigned).
class IKLongProperty : public IKProperty {
 public:
  static constexpr _KGUID kIID = {
      0x9FF4AD36, 0xA9DD, 0x4BC3, {0x89, 0xF2, 0x7D, 0x06, 0x56, 0xE1, 0x9A, 0xA1}};

  /// The smallest value accepted.
  virtual KResult GetMinRange(std::int32_t* minimum) = 0;
  /// The largest value accepted.
  virtual KResult GetMaxRange(std::int32_t* maximum) = 0;
  /// The current value.
  virtual KResult GetCurValue(std::int32_t* value) = 0;
  /// Sets a value within the range (else ErrorFailure, unchanged) and tells the mediator.
  virtual KResult SetCurValue(std::int32_t value) = 0;

 protected:
  ~IKLongProperty() = default;
};

}  // namespace Kestrune
