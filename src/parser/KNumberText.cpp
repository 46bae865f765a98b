// Number text forms: Xerces-C's binToText and parseInt, with a range check parseInt lacks on LP64.
#include "parser/KNumberText.h"

#include <xercesc/util/XMLString.hpp>

#include "parser/KGuardedCall.h"

using namespace xercesc;

namespace Kestrune {

namespace {

constexpr XMLSize_t kMaxDigits = 64;

bool IsDigit(XMLCh c) { return c >= u'0' && c <= u'9'; }

// parseInt converts with strtol and narrows to int: where long has 64 bits a value past the 32-bit range
// wraps silently instead of being refused as it is where long has 32 bits. `text` has already passed
// parseInt, so it is white space, an optional sign and digits.
bool FitsIn32Bits(const XMLCh* text) {
  while (*text != 0 && !IsDigit(*text) && *text != u'-') ++text;
  const bool negative = *text == u'-';
  if (negative) ++text;
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t magnitude = 0;
  for (; IsDigit(*text); ++text) {
    magnitude = magnitude * 10 + (*text - u'0');
    if (magnitude > limit) return false;
  }
  return true;
}

}  // namespace

KDecimalText::KDecimalText(std::int32_t value) noexcept {
  // Eleven characters at most, so the conversion cannot run out of room.
  XMLString::binToText(static_cast<int>(value), m_text, kMaxDigits, 10);
}

KResult ParseDecimal(const XMLCh* text, std::int32_t& value) noexcept {
  if (text == nullptr) return ErrorFailure;
  // parseInt copies the text first, so a shortage of memory is told apart from a text that is no number.
  return GuardedCall(ErrorFailure, ErrorOutOfMemory, [&]() -> KResult {
    const int parsed = XMLString::parseInt(text);
    if (!FitsIn32Bits(text)) return ErrorFailure;
    value = static_cast<std::int32_t>(parsed);
    return ResultOk;
  });
}

}  // namespace Kestrune
