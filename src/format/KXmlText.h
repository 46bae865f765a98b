// The XML versions a preset file is written in, and the text each of them keeps exactly.
#pragma once

#include <string_view>

namespace Kestrune {

/// The XML version of a preset document: 1.0 unless it was read from a file declared 1.1.
enum class KXmlVersion { k1_0, k1_1 };

/// The version a document's version text names: 1.1 for exactly "1.1", 1.0 for any other text or null.
KXmlVersion XmlVersionOfText(const char16_t* text);

/// Whether a file of `version` holds `unit` in text and attribute values only as a character reference:
/// in 1.1 the controls U+0001 to U+001F but tab, line feed and carriage return, and U+007F to U+009F
/// (restricted characters there), and U+2028, which a 1.1 reader takes for a line end as it does U+0085.
/// Never in 1.0, which carries none of the C0 controls and U+007F to U+009F as they are.
bool IsReferencedOnly(KXmlVersion version, char16_t unit);

/// Whether a preset file of `version` keeps `text` exactly as the text of an element or an attribute
/// value, written by the save and read back. Never: a lone surrogate, U+0000, U+FFFE or U+FFFF; in 1.0
/// nor a C0 control other than tab, line feed and carriage return. The characters IsReferencedOnly names
/// are carried in 1.1, written as references.
bool XmlCarries(KXmlVersion version, std::u16string_view text);

/// The same for a place that takes no references (a comment, a processing instruction, a CDATA
/// section): there 1.1 carries none of the characters IsReferencedOnly names either.
bool XmlCarriesLiterally(KXmlVersion version, std::u16string_view text);

/// The same for a zero-terminated text; null is the empty text.
bool XmlCarries(KXmlVersion version, const char16_t* text);

}  // namespace Kestrune
