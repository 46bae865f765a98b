// Reading a loaded preset the way a host does: every getter and every vault getter.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "KXMLPresetReader.h"
#include "ruvoproperties/CKPropertyVault.h"

namespace kbench {

/// What one full read handed out. The vaults stay alive as long as this object, as a host keeps them.
struct KReadPreset {
  std::vector<std::unique_ptr<Kestrune::CKPropertyVault>> vaults;
  std::size_t properties = 0;  ///< over all vaults
  std::size_t texts = 0;       ///< header, codec and target texts and custom entries read
  Kestrune::KResult firstFailure = Kestrune::ResultOk;
};

/// Calls every getter of a loaded preset: header texts and custom entries, writer preferences, each
/// stream's kind, codec name, media and codec vaults, the muxer, each target's name, identifier, vault and
/// codec vaults, pre-filters, post-encode commands, filter settings and metadata.
KReadPreset ReadWholePreset(Kestrune::IKPresetFileParser4& reader);

}  // namespace kbench
