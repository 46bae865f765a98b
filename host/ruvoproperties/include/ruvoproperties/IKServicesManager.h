/// \file
/// The host's service registry, handed to the plug-in's factory.
#pragma once

#include <cstdint>

#include "IKUnknown.h"

namespace Kestrune {

/// Looks services up by name. Readers and switchable properties hold one reference for life. The
/// plug-in's factory (KGetPresetReader) accepts null in its place: the memory-service lookup is then
/// skipped and the reader and the vaults and properties it makes get none.
class IKServicesManager : public IKUnknown {
 public:
  /// The identifier of the services manager interface: {1B7E5D20-4C3A-4E8F-8A61-2D90F357C408}.
  static constexpr _KGUID kIID = {
      0x1B7E5D20, 0x4C3A, 0x4E8F, {0x8A, 0x61, 0x2D, 0x90, 0xF3, 0x57, 0xC4, 0x08}};

  /// Stores the service named `name` (8-bit) in `*service`, or null with ErrorFailure.
  virtual KResult AcquireService(const char* name, std::uint32_t flags, void** service) = 0;

 protected:
  ~IKServicesManager() = default;
};

}  // namespace Kestrune
