// The type interface of a text property.
#pragma once

#include <cstdint>

#include "IKProperty.h"

namespace Kestrune {

/// A UTF-16 text (KDataType_WSTRING, or a folder path with KDataType_FOLDER), kept as it stands.
class IKWStringProperty : public IKProperty {
 public:
  static constexpr _KGUID kIID = {
      0x079EBE89, 0x549D, 0x446F, {0xAB, 0x1A, 0x44, 0x45, 0x2F, 0xEE, 0x4B, 0x66}};

  /// The current text (two-call convention).
  virtual KResult GetCurString(char16_t* buffer, std::uint32_t* length) = 0;
  /// Sets the text (null: empty; longer than the maximum: ErrorFailure, unchanged) and tells the mediator.
  virtual KResult SetCurString(const char16_t* text) = 0;
  /// The longest text accepted in units; 0 means no limit.
  virtual KResult GetMaxStringLength(std::uint32_t* length) = 0;

 protected:
  ~IKWStringProperty() = default;
};

}  // namespace Kestrune
