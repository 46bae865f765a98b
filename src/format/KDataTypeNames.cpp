// The data-type table.
#include "format/KDataTypeNames.h"

#include <string_view>

namespace Kestrune {

const KDataTypeInfo* DataTypeInfo(KDataType type) {
  for (const KDataTypeInfo& info : kDataTypes)
    if (info.type == type) return &info;
  return nullptr;
}

const char16_t* TypeTextOf(KDataType type) {
  const KDataTypeInfo* info = DataTypeInfo(type);
  if (info != nullptr && info->savedAs != type) info = DataTypeInfo(info->savedAs);
  return info != nullptr && info->hasTypeText ? info->name : kNamelessTypeText;
}

KDataType DataTypeOfTypeText(const char16_t* text) {
  const std::u16string_view name(text);
  for (const KDataTypeInfo& info : kDataTypes)
    if (info.hasTypeText && name == info.name) return info.type;
  return KDataType_UNKNOWN;
}

}  // namespace Kestrune
