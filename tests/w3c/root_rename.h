// A document with its root element renamed, so that the reader's root rule lets it through
// and the rest of the document meets the reader and check alike.
#pragma once

#include <optional>
#include <string>

namespace w3c {

/// The bytes of `bytes` with the root element's name, in its start tag and in its end tag, changed to
/// `name` (ASCII), and, if `withoutDocumentType`, the document type declaration removed. Nothing when
/// the bytes are neither UTF-16 with a byte-order mark nor of an encoding that writes ASCII as ASCII,
/// when a document type stands before the root and is kept, or when no root is found. The result is
/// another document, not always well-formed where the original is: a root name that reappears after the
/// root's end tag is not told from the end tag, and an entity the document type declared is undeclared.
std::optional<std::string> WithRootNamed(const std::string& bytes, const std::string& name,
                                         bool withoutDocumentType);

}  // namespace w3c
