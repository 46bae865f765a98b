// The file's characters, so that a finding points where an element or attribute starts: the XML
// parser reports where a start tag ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "element_tree.h"

namespace kpreset {

/// Where a start tag and its attributes begin.
struct TagPlaces {
  Position start;
  std::vector<std::pair<std::u16string_view, Position>> attributes;  ///< names, into the tag's text
};

/// Reads the places out of the file's own bytes, without a decoded copy of the file: places are asked for
/// in document order, so a cursor that moves forward from the last place asked for finds each one (one
/// asked for before it starts over from the file's start).
class SourceText {
 public:
  /// Reads `bytes` as the XML parser does (byte order mark, UTF-16 without one, or the declared
  /// encoding); text it cannot decode leaves every place where the parser put it. The bytes must
  /// outlive this object.
  explicit SourceText(const std::string& bytes);

  /// The start tag that ends just before `end`; `end` itself with no attributes when none does.
  /// `places` is overwritten, its storage reused; its names are valid until the next call.
  void Tag(Position end, TagPlaces& places) const;
  /// The first character at or after `from` that is not XML white space; `from` when there is none.
  Position SkipSpace(Position from) const;
  /// Where the XML declaration names its encoding; the start of the file when it does not.
  Position DeclarationEncoding() const;
  /// True when the ASCII `text` stands just before `end`, on its line.
  bool Precedes(Position end, std::string_view text) const;

 private:
  enum class Form { Utf16Le, Utf16Be, Utf8, Bytes };
  /// A character: its first byte and where it stands.
  struct Place {
    std::size_t at;
    Position position;
  };
  /// One character decoded: its length in bytes and its UTF-16 units (`second` is 0 but for a pair).
  struct Character {
    std::size_t length;
    char16_t first;
    char16_t second;
  };

  Character At(std::size_t at) const {
    const auto* in = reinterpret_cast<const unsigned char*>(m_bytes.data()) + at;
    if (m_form == Form::Utf16Le) return {2, static_cast<char16_t>(in[0] | in[1] << 8), 0};
    if (m_form == Form::Utf16Be) return {2, static_cast<char16_t>(in[0] << 8 | in[1]), 0};
    if (m_form == Form::Bytes || in[0] < 0x80) return {1, in[0], 0};
    return Utf8At(at);
  }
  Character Utf8At(std::size_t at) const;
  /// The byte at `at`, or the UTF-16 unit.
  char16_t Unit(std::size_t at) const {
    const auto* in = reinterpret_cast<const unsigned char*>(m_bytes.data()) + at;
    if (m_form == Form::Utf16Le) return static_cast<char16_t>(in[0] | in[1] << 8);
    if (m_form == Form::Utf16Be) return static_cast<char16_t>(in[0] << 8 | in[1]);
    return in[0];
  }
  std::size_t Width() const { return m_form == Form::Utf16Le || m_form == Form::Utf16Be ? 2 : 1; }
  Place Start() const { return {m_start, {1, 1}}; }
  /// Moves `place` past `c`, the character at it.
  void Advance(Place& place, const Character& c) const;
  /// Decodes the bytes from `open` to `close` into m_tag.
  void DecodeTag(std::size_t open, std::size_t close) const;
  /// Where the unit `i` of the last tag stands, counting on from `counted` units standing at `here`.
  Position TagPlace(std::size_t i, std::size_t& counted, Position& here) const;
  /// Moves `place` forward to the character at `target`; false when no character stands there.
  bool Find(Position target, Place& place) const;

  const std::string& m_bytes;
  Form m_form = Form::Utf8;
  std::size_t m_start = 0;  // after a byte order mark
  std::size_t m_end = 0;    // after the last whole character
  mutable Place m_cursor;
  mutable std::u16string m_tag;  // the last tag's text, which the names point into
};

}  // namespace kpreset
