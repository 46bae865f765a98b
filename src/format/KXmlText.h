// The XML versions a preset file is written in, and the text each of them keeps exactly.
#pragma once

#include <string_view>

namespace Kestrune {

/// The XML version of a preset document: 1.0 unless it was read from a file declared 1.1.
enum class KXmlVersion { k1_0, k1_1 };

/// The version a document's version text names: 1.1 for exactly "1.1", 1.0 for any other text or null.
KXmlVersion XmlVersionOfText(const char16_t* text);

/// Whether a preset file of `version` keeps `text` exactly, written by the serializer and read back.
/// Never: a lone surrogate, U+0000, U+FFFE or U+FFFF, or a C0 control other than tab, line feed and
/// carriage return. In 1.1 also none of U+007F to U+009F, which the serializer refuses to write there,
/// nor U+2028, which a 1.1 reader takes for a line end as it does U+0085.
bool XmlCarries(KXmlVersion version, std::u16string_view text);

/// The same for a zero-terminated text; null is the empty text.
bool XmlCarries(KXmlVersion version, const char16_t* text);

}  // namespace Kestrune
