// A whole preset read through every getter of the parser interfaces.
#pragma once

#include "IKPresetFileParser4.h"
#include "model/preset_model.h"

namespace kpreset {

/// Reads everything the interfaces give of the preset the reader holds; a getter that fails leaves its
/// part out. Throws ToolError for text that does not convert.
Preset ReadPreset(Kestrune::IKPresetFileParser4& reader);

}  // namespace kpreset
