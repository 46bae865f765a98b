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
/// True when the reader goes by the bytes in spite of the declaration: a name of UTF-16 or UTF-32 without
/// a byte order on 8-bit bytes is read as UTF-8, so that contradiction is a warning and never why a load
/// fails (an explicit byte order, UTF-16LE, is: the parser reads the bytes so).
bool ReadByItsBytes(const XmlEncoding& encoding);
/// True when the reader refuses the file for its declaration: UTF-16 bytes under the name of an 8-bit
/// encoding, or 8-bit bytes under a name of UTF-16 with a byte order.
bool RefusedForItsDeclaration(const XmlEncoding& encoding);
/// For a file the reader loads, how its declaration contradicts its bytes and the encoding the reader
/// reads them in ("...; it is read as UTF-8"); an empty text when nothing contradicts.
std::string DeclarationWarning(const XmlEncoding& encoding);
/// The document as UTF-16 text, decoded as its bytes say, beginning with a byte-order mark and with the
/// declaration's encoding left out (the text is no longer in it). Throws ToolError for bytes that are
/// not in that encoding.
std::u16string DecodeXml(const std::string& bytes, const XmlEncoding& encoding);

}  // namespace kpreset
