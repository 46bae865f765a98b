// The file's characters, so that a finding points where an element or attribute starts: the XML
// parser reports where a start tag ends.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "element_tree.h"

namespace kpreset {

/// Where a start tag and its attributes begin.
struct TagPlaces {
  Position start;
  std::vector<std::pair<std::u16string_view, Position>> attributes;  ///< names, into the source text
};

class SourceText {
 public:
  /// Decodes the bytes as the XML parser does (byte order mark, UTF-16 without one, or the declared
  /// encoding); text it cannot decode leaves every place where the parser put it.
  explicit SourceText(const std::string& bytes);

  /// The start tag that ends just before `end`; `end` itself with no attributes when none does.
  /// `places` is overwritten, its storage reused.
  void Tag(Position end, TagPlaces& places) const;
  /// The first character at or after `from` that is not XML white space; `from` when there is none.
  Position SkipSpace(Position from) const;
  /// Where the XML declaration names its encoding; the start of the file when it does not.
  Position DeclarationEncoding() const;

 private:
  bool Offset(Position at, std::size_t& offset) const;
  Position PositionOf(std::size_t offset) const;

  std::u16string m_text;
  std::vector<std::size_t> m_lineStarts;
};

}  // namespace kpreset
