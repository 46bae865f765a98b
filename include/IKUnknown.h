// The base of every interface: identity and reference counting.
#pragma once

#include <cstdint>

#include "KGUID.h"
#include "KResult.h"

namespace Kestrune {

/// Identity and lifetime. No virtual destructor: objects are destroyed by their last Release.
class IKUnknown {
 public:
  static constexpr _KGUID kIID = {0x32849172, 0x11D6, 0x4014, {0x9F, 0x64, 0xDA, 0xD7, 0x74, 0x9C, 0x18, 0x1D}};

  /// Hands out the interface named by `iid` with one added reference, or InfoNoInterface.
  virtual KResult QueryInterface(const _KGUID& iid, void** out) = 0;
  /// Adds one reference; returns the new count.
  virtual std::uint32_t AddRef() = 0;
  /// Drops one reference, destroying the object at 0; returns the new count.
  virtual std::uint32_t Release() = 0;

 protected:
  ~IKUnknown() = default;
};

}  // namespace Kestrune
