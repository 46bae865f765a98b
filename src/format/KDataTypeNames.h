// The data-type numbers of the property library and the `Type` texts the file stores them under: the
// one table every reader and writer of `Property` elements, and every tool, answers from.
#pragma once

#include <cstddef>

#include "KDataType.h"

namespace Kestrune {

/// What the format says about one data-type number.
struct KDataTypeInfo {
  KDataType type;
  /// The number's name as the property library spells it (KDataTypeName, public). For a type with a `Type`
  /// text, that text.
  const char16_t* name;
  /// `name` is a `Type` text, and reading it gives this number back.
  bool hasTypeText;
  /// The number whose `Type` text this one is written under (itself, or for DOUBLE the FLOAT text).
  KDataType savedAs;
  /// Has a switchable (optional) form.
  bool switchable;
};

/// Every named data-type number, in number order; a `Type` text belongs to one row only. DOUBLE is written
/// under the FLOAT text and reads back as FLOAT; OPTIONAL is what a switchable property answers before it is
/// asked for the type it wraps; UNKNOWN is what a `Type` text without a row reads as.
inline constexpr KDataTypeInfo kDataTypes[] = {
    {KDataType_BOOL, KDataTypeName(KDataType_BOOL), true, KDataType_BOOL, true},
    {KDataType_DWORD, KDataTypeName(KDataType_DWORD), true, KDataType_DWORD, true},
    {KDataType_ENUM, KDataTypeName(KDataType_ENUM), true, KDataType_ENUM, true},
    {KDataType_FLOAT, KDataTypeName(KDataType_FLOAT), true, KDataType_FLOAT, true},
    {KDataType_DOUBLE, KDataTypeName(KDataType_DOUBLE), false, KDataType_FLOAT, false},
    {KDataType_GROUP, KDataTypeName(KDataType_GROUP), true, KDataType_GROUP, true},
    {KDataType_LONG, KDataTypeName(KDataType_LONG), true, KDataType_LONG, true},
    {KDataType_ENUMLONG, KDataTypeName(KDataType_ENUMLONG), true, KDataType_ENUMLONG, true},
    {KDataType_WSTRING, KDataTypeName(KDataType_WSTRING), true, KDataType_WSTRING, true},
    {KDataType_FOLDER, KDataTypeName(KDataType_FOLDER), true, KDataType_FOLDER, true},
    {KDataType_OPTIONAL, KDataTypeName(KDataType_OPTIONAL), false, KDataType_OPTIONAL, false},
    {KDataType_CUSTOMDATA, KDataTypeName(KDataType_CUSTOMDATA), true, KDataType_CUSTOMDATA, false},
    {KDataType_RATIO, KDataTypeName(KDataType_RATIO), true, KDataType_RATIO, true},
    {KDataType_EXENUM, KDataTypeName(KDataType_EXENUM), true, KDataType_EXENUM, true},
    {KDataType_UNKNOWN, KDataTypeName(KDataType_UNKNOWN), false, KDataType_UNKNOWN, false},
};

/// The prefix every `name` carries, which the short names leave off ("KDataType_" of "KDataType_LONG").
inline constexpr char16_t kDataTypeNamePrefix[] = u"KDataType_";
inline constexpr std::size_t kDataTypeNamePrefixLength = sizeof kDataTypeNamePrefix / sizeof(char16_t) - 1;

/// The `Type` text written for a number whose row gives it none (OPTIONAL, UNKNOWN, any unnamed number).
inline constexpr char16_t kNamelessTypeText[] = u"InValid";

namespace data_type_table {

constexpr bool SameText(const char16_t* a, const char16_t* b) {
  while (*a != u'\0' && *a == *b) ++a, ++b;
  return *a == *b;
}

constexpr bool HasPrefix(const char16_t* name) {
  for (const char16_t* prefix = kDataTypeNamePrefix; *prefix != u'\0'; ++prefix, ++name)
    if (*name != *prefix) return false;
  return true;
}

// Every name carries the prefix the short names leave off (so none is empty), no two rows share a number or a
// name, and a number saved under another's text names a row whose text reads back.
constexpr bool IsSound() {
  for (const KDataTypeInfo& row : kDataTypes) {
    if (!HasPrefix(row.name)) return false;
    bool savedAsReadable = row.savedAs == row.type;
    for (const KDataTypeInfo& other : kDataTypes) {
      if (&other == &row) continue;
      if (other.type == row.type || SameText(other.name, row.name)) return false;
      if (other.type == row.savedAs && other.hasTypeText) savedAsReadable = true;
    }
    if (!savedAsReadable) return false;
  }
  return true;
}

}  // namespace data_type_table

static_assert(data_type_table::IsSound(), "the data-type table contradicts itself");

/// The row of a number; null for a number without one.
const KDataTypeInfo* DataTypeInfo(KDataType type);

/// The `Type` text written for a number: its own, the text it is saved under, or kNamelessTypeText.
const char16_t* TypeTextOf(KDataType type);

/// The number reading the whole `Type` text `text` gives (exact, case-sensitive); KDataType_UNKNOWN for
/// any other text.
KDataType DataTypeOfTypeText(const char16_t* text);

}  // namespace Kestrune
