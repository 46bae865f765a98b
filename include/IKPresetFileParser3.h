/// \file
/// The third preset-parser interface: deinterlace and crop filter settings.
#pragma once

#include <cstdint>

#include "IKPresetFileParser2.h"

namespace Kestrune {

/// Appends to IKPresetFileParser2; the operation order is the published table.
class IKPresetFileParser3 : public IKPresetFileParser2 {
 public:
  /// The identifier QueryInterface answers for this interface: {5BFC715B-230F-4BAE-BC31-750E9724B7B6}.
  /// \since IKPresetFileParser3
  static constexpr _KGUID kIID = {
      0x5BFC715B, 0x230F, 0x4BAE, {0xBC, 0x31, 0x75, 0x0E, 0x97, 0x24, 0xB7, 0xB6}};

  /// Writes a Deinterlace element with `ApplyDeinterlace` set to the flag into the FilterSettings element,
  /// in place of the first Deinterlace there (the one GetDeinterlace reads) or else at its end, appending
  /// FilterSettings when none is held (the skeleton is created first when no document is held).
  /// \return ResultOk; ErrorFailure when the element cannot be made
  /// (\ref newsections).
  /// \since IKPresetFileParser3
  virtual KResult SetDeinterlace(std::uint8_t apply) = 0;
  /// Stores the `ApplyDeinterlace` flag of the first Deinterlace element of FilterSettings; `*apply` is set
  /// to 0 first.
  /// \return ResultOk; ErrorInvalidPointer for a null pointer; ErrorFailure when no FilterSettings element is
  /// held (not InfoNotFound) or the flag cannot be read; InfoNotFound, a success code, when FilterSettings
  /// has no Deinterlace element or it has no `ApplyDeinterlace`.
  /// \since IKPresetFileParser3
  virtual KResult GetDeinterlace(std::uint8_t* apply) = 0;
  /// Writes a Crop element with the rectangle, `zoom` and `apply` into the FilterSettings element, in place
  /// of the first Crop there (the one GetCrop reads) or else at its end, appending FilterSettings when none
  /// is held (the skeleton is created first when no document is held).
  /// \return ResultOk; ErrorInvalidPointer for a null `rect`; ErrorFailure when the element cannot be made
  /// (\ref newsections).
  /// \since IKPresetFileParser3
  virtual KResult SetCrop(std::uint8_t apply, const KCropRect* rect, std::uint8_t zoom) = 0;
  /// Stores the rectangle, zoom and apply flags of the first Crop element of FilterSettings; all three
  /// outputs are set to zero first and stay so unless every attribute reads.
  /// \return ResultOk; ErrorInvalidPointer for any null pointer; ErrorFailure when no FilterSettings element
  /// is held or an attribute cannot be read; InfoNotFound, a success code, when there is no Crop.
  /// \since IKPresetFileParser3
  virtual KResult GetCrop(std::uint8_t* apply, KCropRect* rect, std::uint8_t* zoom) = 0;

 protected:
  ~IKPresetFileParser3() = default;
};

}  // namespace Kestrune
