// The type interface of a choice among texts with identifiers.
#pragma once

#include <cstdint>

#include "IKProperty.h"

namespace Kestrune {

/// A selection among choices, each a text with a 32-bit identifier. The value is the selected index.
/// Without choices any index is accepted, so a preset read before the choices exist keeps its selection;
/// the text and identifier getters then answer ErrorBadIndex.
class IKEnumProperty : public IKProperty {
 public:
  static constexpr _KGUID kIID = {
      0x02FFFF58, 0x8CAD, 0x4B7B, {0x82, 0xCB, 0x42, 0x11, 0x23, 0xCC, 0x43, 0x00}};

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

 protected:
  ~IKEnumProperty() = default;
};

}  // namespace Kestrune
