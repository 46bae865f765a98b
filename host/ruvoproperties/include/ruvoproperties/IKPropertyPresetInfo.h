// Preset-specific flags of a property.
#pragma once

#include <cstdint>

#include "IKUnknown.h"

namespace Kestrune {

/// Flags that decide in which preset sections a property is saved. Every property class answers it;
/// the flags are 0 unless the host sets them.
class IKPropertyPresetInfo : public IKUnknown {
 public:
  static constexpr _KGUID kIID = {
      0xD9110577, 0x9720, 0x4298, {0x8F, 0xEC, 0x89, 0xCD, 0xE3, 0xFD, 0xC4, 0x69}};

  /// Replaces the preset flags word.
  virtual KResult SetPresetFlags(std::uint32_t flags) = 0;
  /// The preset flags word; bit value KPresetFlag_NotInSomeVaults keeps the property out of the writer
  /// preferences and the post-encode commands.
  virtual KResult GetPresetFlags(std::uint32_t* flags) = 0;

 protected:
  ~IKPropertyPresetInfo() = default;
};

/// Left out of the writer preferences and the post-encode commands when a preset is written.
constexpr std::uint32_t KPresetFlag_NotInSomeVaults = 0x10;

}  // namespace Kestrune
