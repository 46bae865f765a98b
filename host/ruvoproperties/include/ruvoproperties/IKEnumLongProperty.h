// The type interface of a choice among 32-bit integers.
#pragma once

#include <cstdint>

#include "IKProperty.h"

namespace Kestrune {

/// A selection among 32-bit integer choices. The value is the selected index; without choices any
/// index is accepted and GetCurSelLongValue answers ErrorBadIndex.
class IKEnumLongProperty : public IKProperty {
 public:
  static constexpr _KGUID kIID = {
      0x5EF28952, 0x402C, 0x443C, {0xA7, 0xCB, 0xD0, 0x3D, 0x80, 0xBA, 0x18, 0xC9}};

  /// The number of choices.
  virtual KResult GetEnumCount(std::uint32_t* count) = 0;
  /// The integer of choice `index`; ErrorBadIndex out of range.
  virtual KResult GetEnumLongValue(std::uint32_t index, std::int32_t* value) = 0;
  /// The selected index.
  virtual KResult GetCurSelIndex(std::uint32_t* index) = 0;
  /// The integer of the selected choice.
  virtual KResult GetCurSelLongValue(std::int32_t* value) = 0;
  /// Selects by index (ErrorBadIndex beyond the choices, when there are any) and tells the mediator.
  virtual KResult SetCurSelIndex(std::uint32_t index) = 0;
  /// Selects the first choice with this integer (ErrorBadIndex when none has it).
  virtual KResult SetCurSelLongValue(std::int32_t value) = 0;

 protected:
  ~IKEnumLongProperty() = default;
};

}  // namespace Kestrune
