// The property library's data types as the tool names them, and which of them a preset can carry.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "KDataType.h"

namespace kpreset {

/// The short name of a data type ("LONG"), or an empty text for a number without one.
std::string DataTypeName(Kestrune::KDataType type);
/// The data type a short name stands for.
std::optional<Kestrune::KDataType> DataTypeOfName(const std::string& name);
/// The short names a JSON form may give, in the format table's order: the types with a `Type` text, and
/// UNKNOWN.
std::vector<std::string> StorableTypeNames();
/// The message for a type name that names no type: the upper-case spelling when that is one, or the
/// valid names.
std::string UnknownDataTypeMessage(const std::string& name);
/// True for the types a `Type` text of the file names (and that read back as themselves).
bool HasTypeText(Kestrune::KDataType type);
/// True when a `Type` text is one the reader knows.
bool IsKnownTypeText(std::string_view text);
/// True for the types that can be switchable (optional) properties.
bool CanBeSwitchable(Kestrune::KDataType type);

}  // namespace kpreset
