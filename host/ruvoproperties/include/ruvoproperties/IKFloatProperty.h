// The type interface of a floating-point property.
#pragma once

#include <cstdint>

#include "IKProperty.h"

namespace Kestrune {

/// A finite double within a range, with the number of digits after the point for display.
class IKFloatProperty : public IKProperty {
 public:
  static constexpr _KGUID kIID = {
      0xD7D64317, 0x6C44, 0x4E43, {0xB7, 0x3A, 0x7D, 0xE0, 0x25, 0x13, 0x13, 0xC6}};

  /// The smallest value accepted.
  virtual KResult GetMinRange(double* minimum) = 0;
  /// The largest value accepted.
  virtual KResult GetMaxRange(double* maximum) = 0;
  /// The current value.
  virtual KResult GetCurValue(double* value) = 0;
  /// Sets a finite value within the range (else ErrorFailure, unchanged) and tells the mediator.
  virtual KResult SetCurValue(double value) = 0;
  /// Digits after the point a host shows (display only).
  virtual KResult GetSignificantDigitAfterPoint(std::uint32_t* digits) = 0;

 protected:
  ~IKFloatProperty() = default;
};

}  // namespace Kestrune
