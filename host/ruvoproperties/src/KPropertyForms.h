// Byte and text forms shared by the property classes: hand-out into caller buffers, number texts,
// hexadecimal, and values packed into bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "KResult.h"

namespace Kestrune::property_forms {

/// Two-call string hand-out: stores the length (0 for the empty text) and, when `buffer` is not null
/// and the text not empty, copies it with its terminator. ErrorInvalidPointer for a null `length`.
KResult CopyTextOut(const std::u16string& text, char16_t* buffer, std::uint32_t* length);
/// Byte hand-out: a null `buffer` stores the size only; otherwise `*size` is the room, too little gives
/// ErrorFailure with the needed size stored. ErrorInvalidPointer for a null `size`.
KResult CopyBytesOut(const std::vector<std::uint8_t>& bytes, void* buffer, std::uint32_t* size);
/// Stores `value` in `*out`; ErrorInvalidPointer for a null `out`.
template <class T>
KResult StoreOut(T* out, const std::common_type_t<T>& value) {
  if (out == nullptr) return ErrorInvalidPointer;
  *out = value;
  return ResultOk;
}
/// The bytes at `data`; null only with size 0.
std::vector<std::uint8_t> BytesOf(const void* data, std::uint32_t size);

/// Decimal text of `value`.
std::u16string DecimalText(std::int64_t value);
/// Reads a whole decimal text ("-" allowed, no sign "+", no blanks) within [minimum, maximum].
bool ParseDecimal(const std::u16string& text, std::int64_t minimum, std::int64_t maximum,
                  std::int64_t& value);
/// The shortest decimal text that reads back to the same bits.
std::u16string DoubleText(double value);
/// Reads a whole decimal floating-point text; infinities and NaN are refused.
bool ParseDouble(const std::u16string& text, double& value);
/// Splits `text` at its first `separator` into `head` and `tail`; false when there is none.
bool SplitAt(const std::u16string& text, char16_t separator, std::u16string& head, std::u16string& tail);
/// Reads a whole unsigned 32-bit decimal text.
bool ParseUnsigned32(const std::u16string& text, std::uint32_t& value);
/// Two upper-case hexadecimal digits per byte.
std::u16string HexText(const std::uint8_t* data, std::size_t size);
/// Reads pairs of hexadecimal digits of either case; an odd count or another character is refused.
bool ParseHex(const std::u16string& text, std::vector<std::uint8_t>& bytes);

/// Overwrites the Pod at `offset`, growing the bytes when they are short.
template <class Pod>
void WritePod(std::vector<std::uint8_t>& bytes, std::size_t offset, const Pod& value) {
  if (bytes.size() < offset + sizeof(Pod)) bytes.resize(offset + sizeof(Pod));
  std::memcpy(bytes.data() + offset, &value, sizeof(Pod));
}
/// Appends the bytes of `value` (native order).
template <class Pod>
void AppendPod(std::vector<std::uint8_t>& bytes, const Pod& value) {
  // Grown, then copied into: GCC 12 takes a range insert into an empty vector for a write past the
  // storage it allocates (-Wstringop-overflow in optimized builds), a false alarm.
  WritePod(bytes, bytes.size(), value);
}
/// The bytes of `value`.
template <class Pod>
std::vector<std::uint8_t> PodBytes(const Pod& value) {
  std::vector<std::uint8_t> bytes(sizeof(Pod));  // sized, not inserted into: see AppendPod
  std::memcpy(bytes.data(), &value, sizeof(Pod));
  return bytes;
}
/// The Pod at `offset`, or `fallback` when the bytes end before it.
template <class Pod>
Pod ReadPod(const std::vector<std::uint8_t>& bytes, std::size_t offset, Pod fallback = Pod()) {
  if (bytes.size() < offset + sizeof(Pod)) return fallback;
  Pod value;
  std::memcpy(&value, bytes.data() + offset, sizeof(Pod));
  return value;
}

}  // namespace Kestrune::property_forms
