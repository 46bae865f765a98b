/*
 * Saves a preset with three equally long lists and checks that it reads back. MakeListInput
 * borrows one small vault from MakePresetVaults, gives it to the muxer and to each list entry
 * through one reader, then loads the file with a second and compares the property total from
 * ReadWholePreset.
 */
#include "KListPreset.h"

#include <functional>
#include <stdexcept>

#include "KFullRead.h"

using namespace Kestrune;

namespace kbench {

KListInput MakeListInput(std::size_t entries, const KScratchFolder& folder, IKServicesManager* services) {
  KListInput input;
  input.entries = entries;
  input.path = folder.File("lists-" + std::to_string(entries) + ".xml");
  input.widePath = Widen(input.path);
  // Of 64 properties, numbers 9 and 39 fall to the muxer's slot, so each entry carries two.
  const KPresetVaults vaults = MakePresetVaults(64, services);  // a few properties in the muxer's vault
  CKPropertyVault* entryVault = vaults.vaults[kMuxer].get();
  {
    auto reader = NewReader(services);
    bool ok = reader && reader->SetPresetName(u"Lists") == ResultOk &&
              reader->SetPresetVersion(u"5") == ResultOk &&
              reader->SetMuxerProperties(entryVault) == ResultOk;
    // The index i is valid for the setters because each Add call has just appended entry i to its
    // list. The first failure ends the loop through ok.
    for (std::uint32_t i = 0; ok && i < entries; ++i) {
      const auto id = static_cast<std::int32_t>(i);
      ok = reader->AddTarget(id, u"Target") == ResultOk &&
           reader->SetTargetProperties(i, entryVault) == ResultOk &&
           reader->AddPreFilter(id, 1) == ResultOk &&
           reader->SetPreFilterProperties(i, entryVault) == ResultOk &&
           reader->AddPostEncodeCmd(id) == ResultOk &&
           reader->SetPostEncodeCmdProperties(i, entryVault) == ResultOk;
    }
    // A missing reader also leaves ok false, so the pointer is not used then.
    if (!ok || reader->SavePresetFile(input.widePath.c_str()) != ResultOk)
      throw std::runtime_error("cannot build the preset of " + std::to_string(entries) + " list entries");
  }
  auto reader = NewReader(services);
  if (!reader || reader->LoadPresetFile(input.widePath.c_str()) != ResultOk)
    throw std::runtime_error("cannot load " + input.path);
  // With two properties and 100 entries the total must be 2 * (3 * 100 + 1) = 602.
  std::uint32_t entryProperties = 0;
  vaults.vaults[kMuxer]->GetPropertyCount(&entryProperties);
  // The muxer's vault and one per target, pre-filter and post-encode command.
  if (ReadWholePreset(*reader.Get()).properties != entryProperties * (3 * entries + 1))
    throw std::runtime_error("the preset of " + std::to_string(entries) + " list entries does not read back");
  return input;
}

}  // namespace kbench
