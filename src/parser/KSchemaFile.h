// Writing the schema file that sits beside presets loaded from memory.
#pragma once

#include <cstdio>

#include "KResult.h"

namespace Kestrune {

/// Writes the schema text to `stream` as UTF-16 in machine order (little-endian here) after a byte-order
/// mark: kSchemaFileSize bytes. ErrorFailure for a null stream or a short write.
KResult WriteSchemaFile(std::FILE* stream);

}  // namespace Kestrune
