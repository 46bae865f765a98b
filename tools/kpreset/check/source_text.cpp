// Lines end at LF, CR LF or a lone CR, as XML reads them; columns count UTF-16 units from 1.
#include "source_text.h"

#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>

#include <algorithm>
#include <cstring>

#include "text.h"
#include "tool_error.h"

namespace kpreset {
namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

bool StartsWith(const std::string& bytes, const char* prefix, std::size_t length) {
  return bytes.size() >= length && std::memcmp(bytes.data(), prefix, length) == 0;
}

// The encoding a declaration names, read as ASCII; UTF-8 without one.
std::string DeclaredEncoding(const std::string& bytes) {
  const std::string head = bytes.substr(0, std::min<std::size_t>(bytes.size(), 200));
  if (head.rfind("<?xml", 0) != 0) return "UTF-8";
  const std::size_t end = head.find("?>");
  const std::size_t at = head.find("encoding");
  if (at == std::string::npos || (end != std::string::npos && at > end)) return "UTF-8";
  const std::size_t open = head.find_first_of("'\"", at);
  if (open == std::string::npos) return "UTF-8";
  const std::size_t close = head.find(head[open], open + 1);
  return close == std::string::npos ? "UTF-8" : head.substr(open + 1, close - open - 1);
}

std::u16string Decode(const std::string& bytes) {
  std::string encoding;
  std::size_t skip = 0;
  if (StartsWith(bytes, "\xFF\xFE", 2)) {
    encoding = "UTF-16LE", skip = 2;
  } else if (StartsWith(bytes, "\xFE\xFF", 2)) {
    encoding = "UTF-16BE", skip = 2;
  } else if (StartsWith(bytes, "\xEF\xBB\xBF", 3)) {
    encoding = "UTF-8", skip = 3;
  } else if (StartsWith(bytes, "<\0", 2)) {
    encoding = "UTF-16LE";
  } else if (StartsWith(bytes, "\0<", 2)) {
    encoding = "UTF-16BE";
  } else {
    encoding = DeclaredEncoding(bytes);
  }
  if (bytes.size() <= skip) return {};
  try {
    xercesc::TranscodeFromStr text(reinterpret_cast<const XMLByte*>(bytes.data()) + skip, bytes.size() - skip,
                                   encoding.c_str());
    return std::u16string(text.str(), text.length());
  } catch (const xercesc::XMLException&) {
    return {};
  }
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

TagPlaces SourceText::Tag(Position end) const {
  TagPlaces places{end, {}};
  std::size_t offset = 0;
  if (!Offset(end, offset) || offset == 0 || m_text[offset - 1] != u'>') return places;
  // An attribute value cannot hold a literal '<', so the nearest one before the end opens the tag.
  const std::size_t open = m_text.rfind(u'<', offset - 1);
  if (open == std::u16string::npos) return places;
  places.start = PositionOf(open);
  std::size_t i = open + 1;
  while (i < offset && !IsSpace(m_text[i]) && m_text[i] != u'/' && m_text[i] != u'>') ++i;
  while (i < offset) {
    while (i < offset && IsSpace(m_text[i])) ++i;
    if (i >= offset || m_text[i] == u'/' || m_text[i] == u'>') break;
    const std::size_t nameStart = i;
    while (i < offset && !IsSpace(m_text[i]) && m_text[i] != u'=') ++i;
    const std::u16string name = m_text.substr(nameStart, i - nameStart);
    while (i < offset && m_text[i] != u'"' && m_text[i] != u'\'') ++i;
    if (i >= offset) break;
    const std::size_t close = m_text.find(m_text[i], i + 1);
    if (close == std::u16string::npos || close >= offset) break;
    i = close + 1;
    try {
      places.attributes.emplace_back(ToUtf8(name), PositionOf(nameStart));
    } catch (const ToolError&) {
      // A name that is not text leaves the attribute where its element starts.
    }
  }
  return places;
}

Position SourceText::SkipSpace(Position from) const {
  std::size_t offset = 0;
  if (!Offset(from, offset)) return from;
  while (offset < m_text.size() && IsSpace(m_text[offset])) ++offset;
  return offset < m_text.size() ? PositionOf(offset) : from;
}

}  // namespace kpreset
