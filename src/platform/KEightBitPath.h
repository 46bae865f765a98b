// The 8-bit paths of the interface's "A" operations, in the form the platform gives them.
#pragma once

#include "mirelcore/mirelcore.h"

namespace Kestrune {

/// `path` in UTF-16: on Windows an 8-bit path is in the process's ANSI code page, elsewhere in UTF-8.
/// False when its bytes are not valid there. May throw std::bad_alloc.
bool KEightBitPathToUTF16(const char* path, mirel::KWString& out);

}  // namespace Kestrune
