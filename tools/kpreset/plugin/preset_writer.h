// A whole preset written through the setters of the parser interfaces into a new reader.
#pragma once

#include "IKPresetFileParser4.h"
#include "model/preset_model.h"

namespace kpreset {

/// Builds `preset` in `reader` (initialized, holding no document) in the format's order: the getters find
/// vaults, targets and codec entries by position, and targets and codec entries are appended. Throws
/// ToolError naming the part by its JSON path when the model cannot be written or a setter fails.
void WritePreset(const Preset& preset, Kestrune::IKPresetFileParser4& reader,
                 Kestrune::IKServicesManager* services);

}  // namespace kpreset
