// The JSON form of a preset: everything the interfaces read, losslessly, in a fixed key order.
#pragma once

#include <string>

#include "json/json_source.h"
#include "model/preset_model.h"

namespace kpreset {

/// The version of the JSON form, its "kpreset" member.
constexpr int kJsonFormVersion = 1;

/// The JSON text of a preset, indented, ending with a line feed.
std::string PresetToJson(const Preset& preset);
/// A preset from JSON text; throws ToolError naming the line, column and JSON path of the first problem.
Preset PresetFromJson(const std::string& text);
/// A preset from parsed JSON; the same, naming the source's file too.
Preset PresetFromJson(const JsonSource& source);

}  // namespace kpreset
