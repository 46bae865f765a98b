// The operating system's 8-bit text (UTF-8) and UTF-16, inside the foundation library.
#pragma once

#include <cstddef>
#include <string>

#include "mirelcore/mirelcore.h"

namespace ruvo {

/// Decodes strict UTF-8 (no overlong forms, surrogates or values past U+10FFFF); false when `text` is
/// not valid, so that a path that would not name the same file again is never handed out.
bool NativeToUTF16(const std::string& text, mirel::KWString& out);

/// Encodes zero-terminated UTF-16 as UTF-8 into `buffer`, terminator included, without allocating; false
/// for a lone surrogate or a text that does not fit `capacity` bytes.
bool UTF16ToUTF8Into(const char16_t* text, char* buffer, std::size_t capacity) noexcept;

}  // namespace ruvo
