// The schema file the library writes beside the presets it loads from memory.
#pragma once

#include <cstddef>

namespace Kestrune {

/// File name of the schema, as the root's xmlns attribute refers to it.
constexpr const char* kSchemaFileName = "KestrunePresetSchema.xml";
/// The value of the root's xmlns attribute in every document the library builds.
constexpr const char* kSchemaNamespace = "x-schema:KestrunePresetSchema.xml";

}  // namespace Kestrune
