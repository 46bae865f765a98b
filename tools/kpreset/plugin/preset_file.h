// Preset files to and from the model, through the plug-in.
#pragma once

#include <string>

#include "model/preset_model.h"
#include "plugin/plugin_host.h"

namespace kpreset {

/// Loads the preset file at `path` and reads it whole; throws ToolError naming the file. `started`: as
/// PluginHost::Load.
Preset LoadPreset(const PluginHost& host, const std::string& path, const LoadStart& started = {});

/// Reads the preset `reader` holds whole; `path` names it in messages. Throws ToolError naming the file.
Preset ReadLoadedPreset(Kestrune::IKPresetFileParser4& reader, const std::string& path);

/// The bytes the library saves of the document `reader` holds; `path` names the destination in messages.
/// Throws ToolError.
std::string SavedBytes(Kestrune::IKPresetFileParser4& reader, const std::string& path);

/// The bytes the library saves of `preset` built in a new reader; `path` names the destination in
/// messages. Throws ToolError.
std::string SavedPresetBytes(const PluginHost& host, const Preset& preset, const std::string& path);

/// The bytes the library saves of the document `reader` holds; `path` names the destination in messages.
/// Throws ToolError.
std::string SavedBytes(Kestrune::IKPresetFileParser4& reader, const std::string& path);

/// Whether the user accepted the losses check reported of the file read (--allow-loss), among them the
/// properties without data that every save leaves out: their absence from the saved bytes is then none.
enum class Losses { Refused, Accepted };

/// The bytes the library saves of `preset` built in a new reader, once they are loaded back and read as
/// `preset`; otherwise ToolError, naming `path` as not written, lists what the file would lose.
std::string CheckedPresetBytes(const PluginHost& host, const Preset& preset, const std::string& path,
                               Losses losses);

/// Throws ToolError, naming `path` as not written, unless the saved `bytes` load and read as `preset`.
void RequireReadsBack(const PluginHost& host, const Preset& preset, const std::string& bytes,
                      const std::string& path, Losses losses);

/// Writes CheckedPresetBytes of `preset` to `path`; nothing is left behind when they are refused.
void WritePresetFile(const PluginHost& host, const Preset& preset, const std::string& path, Losses losses);

}  // namespace kpreset
