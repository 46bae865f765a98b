// The encoding of an XML file's bytes, as a parser finds it, and the text those bytes stand for.
#pragma once

#include <string>

namespace kpreset {

/// What the first bytes of an XML file say about its encoding.
struct XmlEncoding {
  bool wide = false;       ///< UTF-16, by a byte-order mark or by the width of the first characters
  bool bigEndian = false;  ///< for UTF-16
  std::size_t bomLength = 0;
  std::string declared;  ///< the XML declaration's encoding name; empty when there is none
};

/// Reads the byte-order mark, the width of the first characters and the declaration.
XmlEncoding FindXmlEncoding(const std::string& bytes);
/// How the declaration contradicts the bytes ("the XML declaration names encoding \"UTF-8\", but the
/// file is UTF-16 ..."), or an empty text when it does not.
std::string EncodingContradiction(const XmlEncoding& encoding);
/// True when the reader goes by the bytes in spite of the declaration: a UTF-16 name on 8-bit bytes is
/// read as UTF-8, so that contradiction is a warning and never why a load fails.
bool ReadByItsBytes(const XmlEncoding& encoding);
/// The document as UTF-16 text, decoded as its bytes say, beginning with a byte-order mark and with the
/// declaration's encoding left out (the text is no longer in it). Throws ToolError for bytes that are
/// not in that encoding.
std::u16string DecodeXml(const std::string& bytes, const XmlEncoding& encoding);

}  // namespace kpreset
