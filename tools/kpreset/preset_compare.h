// Two presets compared section by section and property by property.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "preset_model.h"

namespace kpreset {

/// One difference: a readable path (`Media[Video]/Codec/Bitrate`, `.type` etc. for a property's other
/// fields) and the value on each side, absent where that side has none.
struct Difference {
  std::string path;
  std::optional<std::string> before;
  std::optional<std::string> after;
};

/// The differences from `a` to `b`, in the order of `a`'s sections and then of what only `b` has.
std::vector<Difference> Compare(const Preset& a, const Preset& b);

/// "Bitrate: 2000 -> 2500", with "(none)" for an absent side.
std::string FormatDifference(const Difference& difference);

}  // namespace kpreset
