// The schema text the library carries, as one text and as the bytes of the schema file.
#pragma once

#include <string>

namespace kpreset {

/// The schema text (ASCII), its chunks joined in writing order.
std::string SchemaText();
/// The schema file's bytes: a UTF-16LE byte-order mark and the text in UTF-16LE.
std::string SchemaFileBytes();

}  // namespace kpreset
