// Which characters a preset file keeps. The setters refuse the others at once, so that a later save
// does not fail on them or write a file that reads back otherwise.
#include "format/KXmlText.h"

namespace Kestrune {

namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// `referenced`: whether the place allows character references (text and attribute values do; comments,
// processing instructions and CDATA sections do not).
bool IsCarriedUnit(KXmlVersion version, char16_t unit, bool referenced) {
  if (unit == 0 || unit == 0xFFFE || unit == 0xFFFF) return false;
  if (IsReferencedOnly(version, unit)) return referenced;
  return unit >= 0x20 || unit == u'\t' || unit == u'\n' || unit == u'\r';
}

bool Carries(KXmlVersion version, std::u16string_view text, bool referenced) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (IsHighSurrogate(unit)) {
      if (i + 1 == text.size() || !IsLowSurrogate(text[i + 1])) return false;
      ++i;  // a pair stands for a character beyond U+FFFF, which every version carries
    } else if (IsLowSurrogate(unit) || !IsCarriedUnit(version, unit, referenced)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsReferencedOnly(KXmlVersion version, char16_t unit) {
  if (version != KXmlVersion::k1_1) return false;
  if (unit >= 0x01 && unit < 0x20) return unit != u'\t' && unit != u'\n' && unit != u'\r';
  return (unit >= 0x7F && unit <= 0x9F) || unit == 0x2028;
}

KXmlVersion XmlVersionOfText(const char16_t* text) {
  return text != nullptr && std::u16string_view(text) == u"1.1" ? KXmlVersion::k1_1 : KXmlVersion::k1_0;
}

bool XmlCarries(KXmlVersion version, std::u16string_view text) { return Carries(version, text, true); }

bool XmlCarriesLiterally(KXmlVersion version, std::u16string_view text) {
  return Carries(version, text, false);
}

bool XmlCarries(KXmlVersion version, const char16_t* text) {
  return text == nullptr || XmlCarries(version, std::u16string_view(text));
}

}  // namespace Kestrune
