// The readable view of a preset that `kpreset show` prints.
#pragma once

#include <string>

#include "model/preset_model.h"

namespace kpreset {

/// Every section of the preset, indented, one property per line.
std::string ShowText(const Preset& preset);

}  // namespace kpreset
