// A size the property library derives from the data changes whenever the data does; shown on its own it
// would only repeat the data's difference.
#include "plugin/preset_diff.h"

#include "plugin/property_objects.h"
#include "text/difference_text.h"

namespace kpreset {

std::vector<Difference> ComparePresets(const PluginHost& host, const Preset& a, const Preset& b,
                                       bool ignoreOrder) {
  CompareOptions options;
  options.ignoreOrder = ignoreOrder;
  options.sizeFollowsData = [&host](const Property& property) {
    return property.size && SizeOfData(property, host.services()) == property.size;
  };
  return Compare(a, b, options);
}

std::string DiffText(const std::string& a, const std::string& b, const std::vector<Difference>& differences) {
  return differences.empty() ? std::string() : DifferenceLines(a, b, differences, {ColourOnStandardOutput()});
}

}  // namespace kpreset
