// The tool's view of the format's data-type table: short names for JSON and listings, and the questions
// the tool asks about a type.
#include "model/data_type_names.h"

#include <algorithm>
#include <unordered_set>

#include "format/KDataTypeNames.h"
#include "text/ascii_case.h"
#include "text/utf_conversion.h"

namespace kpreset {

using namespace Kestrune;

std::string DataTypeName(KDataType type) {
  const KDataTypeInfo* info = DataTypeInfo(type);
  return info != nullptr ? ToUtf8(info->name + kDataTypeNamePrefixLength) : "";
}

std::optional<KDataType> DataTypeOfName(const std::string& name) {
  for (const KDataTypeInfo& info : kDataTypes)
    if (SameText(name, info.name + kDataTypeNamePrefixLength)) return info.type;
  return std::nullopt;
}

std::vector<std::string> StorableTypeNames() {
  std::vector<std::string> names;
  for (const KDataTypeInfo& info : kDataTypes)
    if (info.hasTypeText || info.type == KDataType_UNKNOWN) names.push_back(DataTypeName(info.type));
  return names;
}

bool HasTypeText(KDataType type) {
  const KDataTypeInfo* info = DataTypeInfo(type);
  return info != nullptr && info->hasTypeText;
}

bool IsKnownTypeText(std::string_view text) {
  // Asked for every property of a file that is checked: a few texts, compared where they are.
  static const std::vector<std::string> known = [] {
    std::vector<std::string> names;
    for (const KDataTypeInfo& info : kDataTypes)
      if (info.hasTypeText) names.push_back(ToUtf8(info.name));
    return names;
  }();
  return std::find(known.begin(), known.end(), text) != known.end();
}

std::string UnknownDataTypeMessage(const std::string& name) {
  std::string message = "unknown data type \"" + name + "\"";
  const std::string upper = AsciiUpper(name);
  const std::vector<std::string> names = StorableTypeNames();
  if (upper != name && std::find(names.begin(), names.end(), upper) != names.end())
    return message + ": type names are upper case (\"" + upper + "\")";
  message += " (the types are ";
  for (std::size_t i = 0; i < names.size(); ++i) message += (i == 0 ? "" : ", ") + names[i];
  return message + "; or the type's number)";
}

bool CanBeSwitchable(KDataType type) {
  const KDataTypeInfo* info = DataTypeInfo(type);
  return info != nullptr && info->switchable;
}

}  // namespace kpreset
