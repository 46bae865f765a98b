// Handing strings out into caller buffers.
#include "support/KStringOut.h"

#include "ruvofoundation/KStrings.h"

namespace Kestrune {

void CopyStringOut(const char16_t* value, std::size_t valueLength, char16_t* buffer, std::uint32_t* length) {
  if (value == nullptr || valueLength == 0) return;
  // The length goes first so that a caller still learns it when the copy itself fails.
  if (length != nullptr) *length = static_cast<std::uint32_t>(valueLength);
  if (buffer != nullptr) ruvo::KWCopy(buffer, value, 0);
}

void CopyStringOut(const char16_t* value, char16_t* buffer, std::uint32_t* length) {
  CopyStringOut(value, ruvo::KWLen(value), buffer, length);
}

void CopyHeldStringOut(const char16_t* held, char16_t* buffer, std::uint32_t* length) {
  if (length != nullptr) *length = ruvo::KWLen(held);
  if (buffer != nullptr && held != nullptr) ruvo::KWCopy(buffer, held, 0);
}

}  // namespace Kestrune
