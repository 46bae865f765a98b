// The type interface of a ratio chosen from a list or given freely.
#pragma once

#include <cstdint>

#include "IKProperty.h"

namespace Kestrune {

/// A selection among named ratios, one of which (the custom identifier) stands for the free ratio
/// num:den. The value is the selected index and the custom ratio; without choices any index is accepted.
class IKRatioProperty : public IKProperty {
 public:
  static constexpr _KGUID kIID = {
      0xEFE5314D, 0x2D8A, 0x4783, {0x9F, 0x6E, 0x02, 0x94, 0xB1, 0x7A, 0x32, 0x41}};

  /// The number of choices.
  virtual KResult GetEnumCount(std::uint32_t* count) = 0;
  /// The text of choice `index` (two-call convention); ErrorBadIndex out of range.
  virtual KResult GetEnumString(std::uint32_t index, char16_t* buffer, std::uint32_t* length) = 0;
  /// The selected index.
  virtual KResult GetCurSel(std::uint32_t* index) = 0;
  /// The text of the selected choice.
  virtual KResult GetCurSelString(char16_t* buffer, std::uint32_t* length) = 0;
  /// Selects by index (ErrorBadIndex beyond the choices, when there are any) and tells the mediator.
  virtual KResult SetCurSel(std::uint32_t index) = 0;
  /// Selects the first choice with this text (ErrorBadIndex when none has it).
  virtual KResult SetCurSelString(const char16_t* text) = 0;
  /// The identifier of the selected choice.
  virtual KResult GetCurSelId(std::uint32_t* id) = 0;
  /// Selects the first choice with this identifier (ErrorBadIndex when none has it).
  virtual KResult SetCurSelById(std::uint32_t id) = 0;
  /// The free ratio (1:1 by default).
  virtual KResult GetCustomRatio(std::uint32_t* numerator, std::uint32_t* denominator) = 0;
  /// Sets the free ratio and tells the mediator.
  virtual KResult SetCustomRatio(std::uint32_t numerator, std::uint32_t denominator) = 0;
  /// The identifier of the choice that stands for the free ratio (0xFFFFFFFF: none); the
  /// misspelt name belongs to the published table.
  virtual KResult GetCustomEuumId(std::uint32_t* id) = 0;

 protected:
  ~IKRatioProperty() = default;
};

}  // namespace Kestrune
