// Preset files to and from the model, through the plug-in.
#pragma once

#include <string>

#include "model/preset_model.h"
#include "plugin/plugin_host.h"

namespace kpreset {

/// Loads the preset file at `path` and reads it whole; throws ToolError naming the file.
Preset LoadPreset(const PluginHost& host, const std::string& path);

/// The bytes the library saves of `preset` built in a new reader; `path` names the destination in
/// messages. Throws ToolError.
std::string SavedPresetBytes(const PluginHost& host, const Preset& preset, const std::string& path);

/// Builds `preset` in a new reader and saves it to `path`. The saved file is loaded back and must read
/// as `preset` before it takes the destination's place; otherwise nothing is left behind and ToolError
/// lists what the file would lose.
void WritePresetFile(const PluginHost& host, const Preset& preset, const std::string& path);

}  // namespace kpreset
