/// \file
/// The object that a property tells of changes made through its public setters.
#pragma once

#include "IKUnknown.h"

namespace Kestrune {

class IKProperty;

/// Told of every change through a public setter (SetPropertyData, SetCurValue, Reset, ...); the direct
/// setters (SetDirectData, SetDirectCurValue, LoadDirectDataFromPreset, ...) change values silently.
class IKPropertyMediator : public IKUnknown {
 public:
  /// The identifier of the mediator interface: {2D9E232F-EC60-4CFD-8C16-D1EA6291897E}.
  static constexpr _KGUID kIID = {
      0x2D9E232F, 0xEC60, 0x4CFD, {0x8C, 0x16, 0xD1, 0xEA, 0x62, 0x91, 0x89, 0x7E}};

  /// `property` (its main pointer) has a new value; the result is not examined.
  virtual KResult PropertyChanged(IKProperty* property) = 0;

 protected:
  ~IKPropertyMediator() = default;
};

}  // namespace Kestrune
