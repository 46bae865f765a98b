// Data-type numbers of the host's property library.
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

}  // namespace Kestrune
