/// \file
/// The base of every interface: identity and reference counting.
#pragma once

#include <cstdint>

#include "KGUID.h"
#include "KResult.h"

namespace Kestrune {

/// Identity and lifetime. No virtual destructor: objects are destroyed by their last Release.
class IKUnknown {
 public:
  /// The identifier every object of the plug-in answers: {32849172-11D6-4014-9F64-DAD7749C181D}.
  static constexpr _KGUID kIID = {
      0x32849172, 0x11D6, 0x4014, {0x9F, 0x64, 0xDA, 0xD7, 0x74, 0x9C, 0x18, 0x1D}};

  /// Stores the object's interface named by `iid` in `*out` with one reference added for the caller,
  /// who releases it. `out` must not be null.
  /// \return ResultOk; InfoNoInterface, a success code, when the object does not answer `iid`: `*out` is
  /// set to null.
  virtual KResult QueryInterface(const _KGUID& iid, void** out) = 0;
  /// Adds one reference. A reader's count is not atomic (\ref threads).
  /// \return the new count.
  virtual std::uint32_t AddRef() = 0;
  /// Drops one reference and destroys the object when none is left.
  /// \return the new count, 0 once the object is gone.
  virtual std::uint32_t Release() = 0;

 protected:
  ~IKUnknown() = default;
};

}  // namespace Kestrune
