// The size a value implies is asked of the property library itself, by making the property anew without
// one: no size rule is spelt out here that could drift from the library's.
#include "derived_sizes.h"

#include "property_objects.h"
#include "tool_error.h"

namespace kpreset {
namespace {

// The size the library gives `property` when no size is set; unset when it cannot make the property.
std::optional<std::uint32_t> ComputedSize(const Property& property, Kestrune::IKServicesManager* services) {
  Vault single;
  single.properties.emplace_back(property);
  single.properties.back()->size.reset();
  try {
    const auto made = MakeVault(single, services, "");
    const Vault back = VaultModelOf(*made);
    if (back.properties.size() == 1 && back.properties[0]) return back.properties[0]->size;
  } catch (const ToolError&) {
  }
  return std::nullopt;
}

void Omit(Vault& vault, Kestrune::IKServicesManager* services) {
  for (auto& property : vault.properties)
    if (property && property->size && ComputedSize(*property, services) == property->size)
      property->size.reset();
}

void Omit(std::optional<Vault>& vault, Kestrune::IKServicesManager* services) {
  if (vault) Omit(*vault, services);
}

}  // namespace

void OmitDerivedSizes(Preset& preset, Kestrune::IKServicesManager* services) {
  Omit(preset.writerPreferences, services);
  for (auto& media : preset.media) {
    Omit(media.properties, services);
    if (media.codec) Omit(media.codec->properties, services);
  }
  Omit(preset.muxer.properties, services);
  for (auto& target : preset.muxer.targets) {
    Omit(target.properties, services);
    for (auto& codec : target.codecs) Omit(codec.properties, services);
  }
  if (preset.metadata) {
    Omit(preset.metadata->standard, services);
    Omit(preset.metadata->custom, services);
  }
  if (preset.preFilters)
    for (auto& entry : preset.preFilters->entries) Omit(entry.properties, services);
  if (preset.postEncodeCmds)
    for (auto& entry : preset.postEncodeCmds->entries) Omit(entry.properties, services);
}

}  // namespace kpreset
