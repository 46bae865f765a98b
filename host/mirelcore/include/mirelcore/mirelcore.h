// The host core library's UTF-16 string type.
#pragma once

#include <string>

namespace mirel {

/// A UTF-16 string of char16_t units, the unit Xerces-C also uses here.
using KWString = std::u16string;

}  // namespace mirel
