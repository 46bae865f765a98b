// Counting of live property objects, so that tests can tell that nothing leaked.
#pragma once

#include <cstdint>

#include "KExportProperties.h"

namespace Kestrune {

/// Property objects and vaults alive now (a typed property and an optional wrapper count once).
RUVOPROPERTIES_API std::int64_t KLivePropertyObjects();

}  // namespace Kestrune
