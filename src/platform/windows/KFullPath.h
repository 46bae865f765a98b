// Full Windows paths, as ReplaceFileW wants them.
#pragma once

#include "mirelcore/mirelcore.h"

namespace Kestrune {

/// The full path, in the `\\?\` form when longer than MAX_PATH allows; false when it cannot be made
/// full. May throw std::bad_alloc.
bool KFullPath(const char16_t* path, mirel::KWString& out);

}  // namespace Kestrune
