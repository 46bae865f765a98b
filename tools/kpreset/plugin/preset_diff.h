// The differences the tool shows between two presets, shared by diff and by set's dry run.
#pragma once

#include <string>
#include <vector>

#include "model/preset_compare.h"
#include "plugin/plugin_host.h"

namespace kpreset {

/// The differences from `a` to `b`; a byte size that follows from the data on both sides is no
/// difference of its own.
std::vector<Difference> ComparePresets(const PluginHost& host, const Preset& a, const Preset& b,
                                       bool ignoreOrder);

/// The lines `diff` prints for the files named `a` and `b`: nothing when there is no difference, and
/// colours when standard output is a terminal that takes them.
std::string DiffText(const std::string& a, const std::string& b, const std::vector<Difference>& differences);

}  // namespace kpreset
