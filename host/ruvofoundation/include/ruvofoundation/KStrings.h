// UTF-16 string helpers and conversions of the foundation library.
#pragma once

#include <cstdint>
#include <string>

#include "KExportFoundation.h"
#include "KResult.h"
#include "mirelcore/mirelcore.h"

namespace ruvo {

/// Widens 8-bit text unit by unit (each byte becomes one UTF-16 unit, Latin-1); null gives "".
RUVOFOUNDATION_API mirel::KWString KAsciiToUTF16(const char* text);

/// Converts UTF-16 to UTF-8. Surrogate pairs are joined; a lone surrogate fails with ErrorFailure and
/// leaves `out` empty. Null text gives "".
RUVOFOUNDATION_API Kestrune::KResult KUTF16ToUTF8(const char16_t* text, std::string& out);

/// Converts strict UTF-8 (no overlong forms, surrogates or values past U+10FFFF) to UTF-16; invalid text
/// fails with ErrorFailure and leaves `out` empty. Null text gives "".
RUVOFOUNDATION_API Kestrune::KResult KUTF8ToUTF16(const char* text, mirel::KWString& out);

/// Units before the terminator; 0 for null.
RUVOFOUNDATION_API std::uint32_t KWLen(const char16_t* text);

/// Copies `source` into `dest`. With count 0 the whole string and its terminator are copied; otherwise
/// at most `count` units and then a terminator. Null source writes an empty string. Returns `dest`.
RUVOFOUNDATION_API char16_t* KWCopy(char16_t* dest, const char16_t* source, std::uint32_t count);

}  // namespace ruvo
