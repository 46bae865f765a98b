// Number text forms: Xerces-C's binToText for writing, an in-place decimal reader for reading.
#include "format/KNumberText.h"

#include <xercesc/util/XMLString.hpp>

using namespace xercesc;

namespace Kestrune {

namespace {

constexpr XMLSize_t kMaxDigits = 64;

bool IsDigit(XMLCh c) { return c >= u'0' && c <= u'9'; }

bool IsXmlSpace(XMLCh c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

}  // namespace

KDecimalText::KDecimalText(std::int32_t value) noexcept {
  // Eleven characters at most, so the conversion cannot run out of room.
  XMLString::binToText(static_cast<int>(value), m_text, kMaxDigits, 10);
}

KResult ParseDecimal(const XMLCh* text, std::int32_t& value) noexcept {
  if (text == nullptr) return ErrorFailure;
  // The texts Xerces-C's parseInt took, so that stored presets read as they always did, read in place
  // instead of through its copy, code-page transcoding and strtol (a large share of a load's time): XML
  // white space trimmed at both ends, then strtol's leading space (vertical tab and form feed too), an
  // optional sign and ASCII digits up to the end.
  const XMLCh* end = text + XMLString::stringLen(text);
  while (text < end && IsXmlSpace(*text)) ++text;
  while (end > text && IsXmlSpace(end[-1])) --end;
  while (text < end && (IsXmlSpace(*text) || *text == u'\v' || *text == u'\f')) ++text;
  bool negative = false;
  if (text < end && (*text == u'+' || *text == u'-')) negative = *text++ == u'-';
  if (text == end) return ErrorFailure;
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t magnitude = 0;
  for (; text < end; ++text) {
    if (!IsDigit(*text)) return ErrorFailure;
    magnitude = magnitude * 10 + (*text - u'0');
    if (magnitude > limit) return ErrorFailure;
  }
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return ResultOk;
}

}  // namespace Kestrune
