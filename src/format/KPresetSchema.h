// The schema that preset files name in their root's xmlns, and the bytes of its file.
#pragma once

#include <cstddef>
#include <string>

namespace Kestrune {

/// File name of the schema, as the root's xmlns attribute refers to it.
constexpr const char* kSchemaFileName = "KestrunePresetSchema.xml";
/// The value of the root's xmlns attribute in every document the library builds.
constexpr const char* kSchemaNamespace = "x-schema:KestrunePresetSchema.xml";

/// The schema text is written in this many pieces of 8-bit (ASCII) text, one after the other.
constexpr std::size_t kSchemaChunkCount = 12;
/// Size of the schema file: a UTF-16LE byte-order mark and 5,702 characters of two bytes each.
constexpr std::size_t kSchemaFileSize = 11406;

/// The schema text as kSchemaChunkCount zero-terminated ASCII chunks, in writing order.
const char* const* SchemaChunks();
/// The schema text (ASCII), its chunks joined in writing order.
std::string SchemaText();
/// The schema file's kSchemaFileSize bytes: a UTF-16LE byte-order mark and the text in UTF-16LE.
std::string SchemaFileBytes();

}  // namespace Kestrune
