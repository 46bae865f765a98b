// Which characters a preset file keeps. The setters refuse the others at once, so that a later save
// does not fail on them or write a file that reads back otherwise.
#include "format/KXmlText.h"

namespace Kestrune {

namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

bool IsCarriedUnit(KXmlVersion version, char16_t unit) {
  if (unit < 0x20) return unit == u'\t' || unit == u'\n' || unit == u'\r';
  if (unit == 0xFFFE || unit == 0xFFFF) return false;
  if (version == KXmlVersion::k1_1 && ((unit >= 0x7F && unit <= 0x9F) || unit == 0x2028)) return false;
  return true;
}

}  // namespace

KXmlVersion XmlVersionOfText(const char16_t* text) {
  return text != nullptr && std::u16string_view(text) == u"1.1" ? KXmlVersion::k1_1 : KXmlVersion::k1_0;
}

bool XmlCarries(KXmlVersion version, std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (IsHighSurrogate(unit)) {
      if (i + 1 == text.size() || !IsLowSurrogate(text[i + 1])) return false;
      ++i;  // a pair stands for a character beyond U+FFFF, which every version carries
    } else if (IsLowSurrogate(unit) || !IsCarriedUnit(version, unit)) {
      return false;
    }
  }
  return true;
}

bool XmlCarries(KXmlVersion version, const char16_t* text) {
  return text == nullptr || XmlCarries(version, std::u16string_view(text));
}

}  // namespace Kestrune
