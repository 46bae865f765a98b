/// \file
/// Data-type numbers of the host's property library.
#pragma once

#include <cstdint>

namespace Kestrune {

/// The property library's data-type number. Numbers not listed carry no `Type` text of their own.
enum KDataType : std::uint32_t {
  KDataType_BOOL = 0,
  KDataType_DWORD = 3,
  KDataType_ENUM = 7,
  KDataType_FLOAT = 8,
  KDataType_DOUBLE = 9,  ///< Saved under the FLOAT text; reads back as KDataType_FLOAT.
  KDataType_GROUP = 11,
  KDataType_LONG = 14,
  KDataType_ENUMLONG = 15,
  KDataType_WSTRING = 16,
  KDataType_FOLDER = 21,
  KDataType_OPTIONAL = 23,  ///< Answered by every switchable (optional) property.
  KDataType_CUSTOMDATA = 25,
  KDataType_RATIO = 26,
  KDataType_EXENUM = 27,
  KDataType_UNKNOWN = 29,  ///< A property read from a `Type` text the library does not know.
};

/// The data-type number's name as the property library spells it ("KDataType_LONG"), for messages and
/// listings; the empty text for a number the enumeration does not name, never null. Header-only: the
/// plug-in's file format takes its type names from here, so a host prints the names the files use.
constexpr const char16_t* KDataTypeName(KDataType type) noexcept {
  switch (type) {
    case KDataType_BOOL:
      return u"KDataType_BOOL";
    case KDataType_DWORD:
      return u"KDataType_DWORD";
    case KDataType_ENUM:
      return u"KDataType_ENUM";
    case KDataType_FLOAT:
      return u"KDataType_FLOAT";
    case KDataType_DOUBLE:
      return u"KDataType_DOUBLE";
    case KDataType_GROUP:
      return u"KDataType_GROUP";
    case KDataType_LONG:
      return u"KDataType_LONG";
    case KDataType_ENUMLONG:
      return u"KDataType_ENUMLONG";
    case KDataType_WSTRING:
      return u"KDataType_WSTRING";
    case KDataType_FOLDER:
      return u"KDataType_FOLDER";
    case KDataType_OPTIONAL:
      return u"KDataType_OPTIONAL";
    case KDataType_CUSTOMDATA:
      return u"KDataType_CUSTOMDATA";
    case KDataType_RATIO:
      return u"KDataType_RATIO";
    case KDataType_EXENUM:
      return u"KDataType_EXENUM";
    case KDataType_UNKNOWN:
      return u"KDataType_UNKNOWN";
  }
  return u"";
}

}  // namespace Kestrune
