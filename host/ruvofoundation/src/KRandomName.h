// The random part of the names the foundation makes unique, the same on every side.
#pragma once

#include <string>

namespace ruvo {

/// Six lower-case letters and digits from the system's random source: a new name each call.
std::string RandomNamePart();

}  // namespace ruvo
