// Generated presets of a realistic shape: every section filled, n properties of mixed types spread over
// the section vaults, built through the reader's own setters.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "KComPtr.h"
#include "KXMLPresetReader.h"
#include "ruvoproperties/CKPropertyVault.h"

namespace kbench {

using Kestrune::CKPropertyVault;
using Kestrune::IKPresetFileParser4;
using Kestrune::KComPtr;
using Kestrune::KResult;

/// The vaults of one preset, one per section that carries properties.
enum KVaultSlot : std::size_t {
  kWriterPreferences,
  kVideoMedia,
  kVideoCodec,
  kAudioMedia,
  kAudioCodec,
  kMuxer,
  kMainTarget,
  kMainTargetVideo,
  kMainTargetAudio,
  kBackupTarget,
  kBackupTargetVideo,
  kDenoisePreFilter,
  kSharpenPreFilter,
  kUploadCommand,
  kStandardMetaData,
  kCustomMetaData,
  kVaultSlots
};

/// What a build hands to the setters: the host's vaults, kept for as many builds as needed.
struct KPresetVaults {
  std::array<std::unique_ptr<CKPropertyVault>, kVaultSlots> vaults;
  std::size_t properties = 0;  ///< over all vaults
};

/// Vaults holding `properties` properties of mixed types (numbers, flags, floating point, texts, custom
/// bytes, ratios, switchable numbers): half in the writer preferences, the rest dealt round the other
/// vaults, as writer and codec settings dominate real presets. `services` goes to the switchable ones.
KPresetVaults MakePresetVaults(std::size_t properties, Kestrune::IKServicesManager* services);

/// A reader from the factory, asked for its fourth interface and initialized; empty on failure.
KComPtr<IKPresetFileParser4> NewReader(Kestrune::IKServicesManager* services);

/// Runs every setter of a complete preset on a fresh reader, in the order the getters rely on: header
/// with custom entries, writer preferences, muxer, two streams with codecs, two targets with codecs,
/// pre-filters, a post-encode command, filter settings and metadata. ResultOk or the first failure.
KResult BuildPreset(IKPresetFileParser4& reader, const KPresetVaults& vaults);

}  // namespace kbench
