// The readable view of a preset that `kpreset show` prints.
#pragma once

#include <string>
#include <vector>

#include "check/preset_check.h"
#include "model/preset_model.h"

namespace kpreset {

/// Every section of the preset, indented, one property per line. A vault the reader refused to hand out
/// (`refused`, from check's findings) is shown as unreadable, with the reason.
std::string ShowText(const Preset& preset, const std::vector<VaultRefusal>& refused = {});

}  // namespace kpreset
