// A document with its root element renamed, so that the reader's root rule lets it through
// and the rest of the document meets the reader and check alike.
#pragma once

#include <optional>
#include <string>

namespace w3c {

/// The bytes of `bytes` with the root element's name, in its start tag and in its end tag, changed to
/// `name` (ASCII). Nothing when the bytes are neither UTF-16 with a byte-order mark nor of an encoding
/// that writes ASCII as ASCII, when a document type stands before the root, or when no root is found.
/// The caller parses the result again: a root name that reappears after the root's end tag is not told
/// from the end tag, and the renamed document is then no longer well-formed.
std::optional<std::string> WithRootNamed(const std::string& bytes, const std::string& name);

}  // namespace w3c
