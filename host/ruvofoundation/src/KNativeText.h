// The operating system's 8-bit text (UTF-8) back to UTF-16, inside the foundation library.
#pragma once

#include <string>

#include "mirelcore.h"

namespace ruvo {

/// Decodes strict UTF-8 (no overlong forms, surrogates or values past U+10FFFF); false when `text` is
/// not valid, so that a path that would not name the same file again is never handed out.
bool NativeToUTF16(const std::string& text, mirel::KWString& out);

}  // namespace ruvo
