// Lines end at LF, CR LF or a lone CR, as XML reads them; columns count UTF-16 units from 1.
#include "source_text.h"

#include <algorithm>
#include <cctype>

#include "files/xml_encoding.h"
#include "text/utf_conversion.h"

namespace kpreset {
namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

std::u16string DecodeUtf16(const std::string& bytes, std::size_t from, bool bigEndian) {
  std::u16string text((bytes.size() - from) / 2, u'\0');
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data() + from);
  const std::size_t high = bigEndian ? 0 : 1;
  for (std::size_t k = 0; k < text.size(); ++k)
    text[k] = static_cast<char16_t>((in[2 * k + high] << 8) | in[2 * k + 1 - high]);
  return text;
}

// A malformed sequence becomes one U+FFFD per byte; the parser refuses such a file anyway.
std::u16string DecodeUtf8(const std::string& bytes, std::size_t from) {
  std::u16string text;
  text.reserve(bytes.size() - from);
  for (std::size_t i = from; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    bool valid = length != 0 && i + length <= bytes.size();
    char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      text.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      code -= 0x10000;
      text.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      text.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
  return text;
}

// Decoded here rather than by a transcoder, which must not see hostile bytes under any name a
// declaration gives. Encodings other than UTF-8 and UTF-16 are taken a byte per character, which is
// right for the single-byte ones; for any other the places do not match and fall back to the parser's.
std::u16string Decode(const std::string& bytes) {
  const XmlEncoding encoding = FindXmlEncoding(bytes);
  if (encoding.wide) return DecodeUtf16(bytes, encoding.bomLength, encoding.bigEndian);
  std::string name = encoding.declared;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name.empty() || name == "UTF-8" || name == "UTF8" || encoding.bomLength != 0)
    return DecodeUtf8(bytes, encoding.bomLength);
  std::u16string text;
  text.reserve(bytes.size());
  for (char c : bytes) text.push_back(static_cast<unsigned char>(c));
  return text;
}

}  // namespace

SourceText::SourceText(const std::string& bytes) : m_text(Decode(bytes)) {
  m_lineStarts.push_back(0);
  for (std::size_t i = 0; i < m_text.size(); ++i) {
    if (m_text[i] == u'\n' || (m_text[i] == u'\r' && (i + 1 == m_text.size() || m_text[i + 1] != u'\n')))
      m_lineStarts.push_back(i + 1);
  }
}

bool SourceText::Offset(Position at, std::size_t& offset) const {
  if (at.line == 0 || at.column == 0 || at.line > m_lineStarts.size()) return false;
  offset = m_lineStarts[at.line - 1] + (at.column - 1);
  const std::size_t lineEnd = at.line < m_lineStarts.size() ? m_lineStarts[at.line] : m_text.size();
  return offset <= lineEnd && offset <= m_text.size();
}

Position SourceText::PositionOf(std::size_t offset) const {
  const auto next = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset);
  const std::size_t line = static_cast<std::size_t>(next - m_lineStarts.begin());
  return {line, offset - m_lineStarts[line - 1] + 1};
}

void SourceText::Tag(Position end, TagPlaces& places) const {
  places.start = end;
  places.attributes.clear();
  std::size_t offset = 0;
  if (!Offset(end, offset) || offset == 0 || m_text[offset - 1] != u'>') return;
  // An attribute value cannot hold a literal '<', so the nearest one before the end opens the tag.
  const std::size_t open = m_text.rfind(u'<', offset - 1);
  if (open == std::u16string::npos) return;
  places.start = PositionOf(open);
  std::size_t i = open + 1;
  while (i < offset && !IsSpace(m_text[i]) && m_text[i] != u'/' && m_text[i] != u'>') ++i;
  while (i < offset) {
    while (i < offset && IsSpace(m_text[i])) ++i;
    if (i >= offset || m_text[i] == u'/' || m_text[i] == u'>') break;
    const std::size_t nameStart = i;
    while (i < offset && !IsSpace(m_text[i]) && m_text[i] != u'=') ++i;
    const std::u16string_view name(m_text.data() + nameStart, i - nameStart);
    while (i < offset && m_text[i] != u'"' && m_text[i] != u'\'') ++i;
    if (i >= offset) break;
    const std::size_t close = m_text.find(m_text[i], i + 1);
    if (close == std::u16string::npos || close >= offset) break;
    i = close + 1;
    places.attributes.emplace_back(name, PositionOf(nameStart));
  }
}

Position SourceText::SkipSpace(Position from) const {
  std::size_t offset = 0;
  if (!Offset(from, offset)) return from;
  while (offset < m_text.size() && IsSpace(m_text[offset])) ++offset;
  return offset < m_text.size() ? PositionOf(offset) : from;
}

Position SourceText::DeclarationEncoding() const {
  if (m_text.compare(0, 5, u"<?xml") != 0) return {1, 1};
  const std::size_t end = m_text.find(u"?>");
  const std::size_t at = m_text.find(u"encoding", 5);
  return at < end ? PositionOf(at) : Position{1, 1};
}

}  // namespace kpreset
