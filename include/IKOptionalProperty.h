/// \file
/// The interface of a switchable property: an on/off state and two stored texts.
#pragma once

#include <cstdint>

#include "IKUnknown.h"
#include "KDataType.h"

namespace Kestrune {

/// A property the user can switch on or off (saved with `Flags` 1 or 2).
class IKOptionalProperty : public IKUnknown {
 public:
  /// The identifier of a switchable property: {AE25BF7A-FACB-45A2-AD7F-03EB5F37FE5A}.
  static constexpr _KGUID kIID = {
      0xAE25BF7A, 0xFACB, 0x45A2, {0xAD, 0x7F, 0x03, 0xEB, 0x5F, 0x37, 0xFE, 0x5A}};

  /// Hands out stored text 0 or 1 by the two-call convention (\ref twocall); unlike the reader's
  /// getters, an empty slot stores length 0. `length` is required.
  /// \return ResultOk; ErrorInvalidPointer for a null `length` (checked first); ErrorBadIndex for an
  /// index above 1.
  virtual KResult GetOptionalText(std::uint32_t index, char16_t* buffer, std::uint32_t* length) = 0;
  /// Replaces stored text 0 or 1 with a copy of `text`; null clears it.
  /// \return ResultOk; ErrorBadIndex for an index above 1; ErrorOutOfMemory when the copy cannot be made.
  virtual KResult SetOptionalText(std::uint32_t index, const char16_t* text) = 0;
  /// Stores the data type of the wrapped value: the switchable property's real type, while
  /// IKPropertySerializer::GetPropertyDataType says KDataType_OPTIONAL.
  /// \return ResultOk; ErrorInvalidPointer for a null `type`.
  virtual KResult GetOptionalDataType(KDataType* type) = 0;
  /// Stores the on/off state: non-zero when the property is switched on (`Flags` 1 in the file).
  /// \return ResultOk; ErrorInvalidPointer for a null `state`.
  virtual KResult GetOptionalState(std::uint8_t* state) = 0;
  /// Switches the property on (non-zero) or off (0); the value is kept either way.
  /// \return ResultOk; ErrorOutOfMemory when the value cannot be re-applied (the state is then
  /// unchanged).
  virtual KResult SetOptionalState(std::uint8_t state) = 0;

 protected:
  ~IKOptionalProperty() = default;
};

}  // namespace Kestrune
