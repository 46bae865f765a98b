// The editable parts of a preset as `set` takes them: what `show --paths` prints.
#pragma once

#include <string>

#include "model/preset_model.h"

namespace kpreset {

/// One PATH=VALUE line for every part `set` can give a value, in document order, and PATH.optional=on|off
/// for every switchable property.
std::string PathLines(Preset& preset);

}  // namespace kpreset
