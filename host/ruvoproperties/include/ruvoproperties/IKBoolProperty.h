// The type interface of an on/off property.
#pragma once

#include <cstdint>

#include "IKProperty.h"

namespace Kestrune {

/// An on/off value.
class IKBoolProperty : public IKProperty {
 public:
  static constexpr _KGUID kIID = {
      0x019FB9BF, 0xB24D, 0x4C6B, {0xA7, 0x35, 0x27, 0x2D, 0x5F, 0x0D, 0x26, 0x9B}};

  /// The current value.
  virtual KResult GetCurValue(bool* value) = 0;
  /// Sets the value and tells the mediator.
  virtual KResult SetCurValue(bool value) = 0;

 protected:
  ~IKBoolProperty() = default;
};

}  // namespace Kestrune
