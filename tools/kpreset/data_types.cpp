// One table of the data types; every question about a type is answered from it.
#include "data_types.h"

namespace kpreset {
namespace {

using namespace Kestrune;

struct DataTypeRow {
  KDataType type;
  const char* name;
  bool typeText;    // a `Type` text of its own that reads back as this number
  bool switchable;  // has a switchable (optional) form
};

// DOUBLE is saved under the FLOAT text and comes back as FLOAT; OPTIONAL is what a switchable property
// answers before it is asked for the type it wraps; UNKNOWN is what a `Type` text without a row reads as.
constexpr DataTypeRow kRows[] = {
    {KDataType_BOOL, "BOOL", true, true},           {KDataType_DWORD, "DWORD", true, true},
    {KDataType_ENUM, "ENUM", true, true},           {KDataType_FLOAT, "FLOAT", true, true},
    {KDataType_DOUBLE, "DOUBLE", false, false},     {KDataType_GROUP, "GROUP", true, true},
    {KDataType_LONG, "LONG", true, true},           {KDataType_ENUMLONG, "ENUMLONG", true, true},
    {KDataType_WSTRING, "WSTRING", true, true},     {KDataType_FOLDER, "FOLDER", true, true},
    {KDataType_OPTIONAL, "OPTIONAL", false, false}, {KDataType_CUSTOMDATA, "CUSTOMDATA", true, false},
    {KDataType_RATIO, "RATIO", true, true},         {KDataType_EXENUM, "EXENUM", true, true},
    {KDataType_UNKNOWN, "UNKNOWN", false, false},
};

const DataTypeRow* RowOf(KDataType type) {
  for (const auto& row : kRows)
    if (row.type == type) return &row;
  return nullptr;
}

}  // namespace

std::string DataTypeName(KDataType type) {
  const DataTypeRow* row = RowOf(type);
  return row != nullptr ? row->name : "";
}

std::optional<KDataType> DataTypeOfName(const std::string& name) {
  for (const auto& row : kRows)
    if (name == row.name) return row.type;
  return std::nullopt;
}

bool HasTypeText(KDataType type) {
  const DataTypeRow* row = RowOf(type);
  return row != nullptr && row->typeText;
}

std::string TypeText(KDataType type) { return "KDataType_" + DataTypeName(type); }

bool IsKnownTypeText(const std::string& text) {
  for (const auto& row : kRows)
    if (row.typeText && text == TypeText(row.type)) return true;
  return false;
}

bool CanBeSwitchable(KDataType type) {
  const DataTypeRow* row = RowOf(type);
  return row != nullptr && row->switchable;
}

}  // namespace kpreset
