// The type interface of a group heading property.
#pragma once

#include <cstdint>

#include "IKProperty.h"

namespace Kestrune {

/// Heads a group of properties. The value is the 32-bit group state (for example expanded or enabled
/// bits, the host decides); the attribute word describes the group and is not saved.
class IKGroupProperty : public IKProperty {
 public:
  static constexpr _KGUID kIID = {
      0xD344740E, 0x0585, 0x430E, {0x88, 0x9F, 0x4B, 0x8F, 0x7B, 0xD9, 0x9D, 0x9A}};

  /// The attribute word the host set (0 by default).
  virtual KResult GetGroupAttribute(std::uint32_t* attribute) = 0;
  /// Sets the state and tells the mediator.
  virtual KResult SetGroupState(std::uint32_t state) = 0;
  /// The current state.
  virtual KResult GetGroupState(std::uint32_t* state) = 0;

 protected:
  ~IKGroupProperty() = default;
};

}  // namespace Kestrune
