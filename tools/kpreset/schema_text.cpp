// The text comes from the format library the plug-in writes it from; it is never copied here.
#include "schema_text.h"

#include "format/KPresetSchema.h"

namespace kpreset {

std::string SchemaText() {
  std::string text;
  const char* const* chunks = Kestrune::SchemaChunks();
  for (std::size_t i = 0; i < Kestrune::kSchemaChunkCount; ++i) text += chunks[i];
  return text;
}

std::string SchemaFileBytes() {
  std::string bytes = "\xFF\xFE";
  for (char c : SchemaText()) {
    bytes.push_back(c);
    bytes.push_back('\0');
  }
  return bytes;
}

}  // namespace kpreset
