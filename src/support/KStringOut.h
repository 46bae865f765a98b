// The two ways the plug-in hands a UTF-16 string out into a caller's buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Kestrune {

/// Two-call string convention for values read from the document: when `value` is present and not empty,
/// stores `valueLength` in `*length` (when `length` is not null) and then copies the value with its
/// terminator into `buffer` (when `buffer` is not null). An absent or empty value touches neither, so a
/// caller that must tell it apart sets its length to 0 first. `value` must be zero-terminated at
/// `valueLength`; the buffer's size is the caller's duty (length + 1 units).
void CopyStringOut(const char16_t* value, std::size_t valueLength, char16_t* buffer, std::uint32_t* length);

/// CopyStringOut for a zero-terminated value (or null), measuring it first.
void CopyStringOut(const char16_t* value, char16_t* buffer, std::uint32_t* length);

/// Hand-out of a string an object holds (a record field): always reports the length, 0 for a null
/// field, and copies the text with its terminator when both `buffer` and `held` are not null, so an
/// empty string still yields its terminator and an unset field yields nothing.
void CopyHeldStringOut(const char16_t* held, char16_t* buffer, std::uint32_t* length);

}  // namespace Kestrune
