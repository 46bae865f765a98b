// The text forms the property library takes for each data type, in words, for messages.
#pragma once

#include <string>

#include "KDataType.h"

namespace kpreset {

/// What a value of `type` looks like ("0 or 1"); empty for types that take any text.
std::string ValueForm(Kestrune::KDataType type);
/// True for the types whose whole value is one number (BOOL's 0 or 1 among them).
bool IsNumberType(Kestrune::KDataType type);

}  // namespace kpreset
