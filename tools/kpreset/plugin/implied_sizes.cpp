// The size a value implies is asked of the property library itself, by making the property anew without
// one: no size rule is spelt out here that could drift from the library's.
#include "plugin/implied_sizes.h"

#include "plugin/property_objects.h"

namespace kpreset {
namespace {

void Omit(Vault& vault, Kestrune::IKServicesManager* services) {
  for (auto& property : vault.properties)
    if (property && property->size && SizeOfData(*property, services) == property->size)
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
