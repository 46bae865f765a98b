// Lines end at LF, CR LF or a lone CR, as XML reads them; columns count UTF-16 units from 1.
#include "source_text.h"

#include <cctype>

#include "files/xml_encoding.h"

namespace kpreset {
namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

bool Before(const Position& a, const Position& b) {
  return a.line != b.line ? a.line < b.line : a.column < b.column;
}

}  // namespace

// Decoded here rather than by a transcoder, which must not see hostile bytes under any name a
// declaration gives. Encodings other than UTF-8 and UTF-16 are taken a byte per character, which is
// right for the single-byte ones; for any other the places do not match and fall back to the parser's.
SourceText::SourceText(const std::string& bytes) : m_bytes(bytes), m_end(bytes.size()) {
  const XmlEncoding encoding = FindXmlEncoding(bytes);
  std::string name = encoding.declared;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (encoding.wide) {
    m_form = encoding.bigEndian ? Form::Utf16Be : Form::Utf16Le;
    m_start = encoding.bomLength;
    m_end = m_start + (bytes.size() - m_start) / 2 * 2;
  } else if (name.empty() || name == "UTF-8" || name == "UTF8" || encoding.bomLength != 0) {
    m_form = Form::Utf8;
    m_start = encoding.bomLength;
  } else {
    m_form = Form::Bytes;
  }
  m_cursor = Start();
}

// The lead byte is not ASCII.
SourceText::Character SourceText::Utf8At(std::size_t at) const {
  const auto* in = reinterpret_cast<const unsigned char*>(m_bytes.data()) + at;
  const unsigned lead = in[0];
  const std::size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  bool valid = length != 0 && at + length <= m_end;
  char32_t code = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
  for (std::size_t k = 1; valid && k < length; ++k) {
    valid = (in[k] & 0xC0) == 0x80;
    code = (code << 6) | (in[k] & 0x3F);
  }
  // A malformed sequence is one U+FFFD per byte; the parser refuses such a file anyway.
  if (!valid) return {1, u'\uFFFD', 0};
  if (code < 0x10000) return {length, static_cast<char16_t>(code), 0};
  code -= 0x10000;
  return {length, static_cast<char16_t>(0xD800 + (code >> 10)),
          static_cast<char16_t>(0xDC00 + (code & 0x3FF))};
}

void SourceText::Advance(Place& place, const Character& c) const {
  place.at += c.length;
  if (c.first == u'\n' || (c.first == u'\r' && (place.at >= m_end || At(place.at).first != u'\n'))) {
    ++place.position.line;
    place.position.column = 1;
  } else {
    place.position.column += c.second != 0 ? 2 : 1;
  }
}

// UTF-16 unit by unit, the library's own form of a preset, and any other character by character.
void SourceText::DecodeTag(std::size_t open, std::size_t close) const {
  const auto* in = reinterpret_cast<const unsigned char*>(m_bytes.data());
  if (m_form == Form::Utf16Le || m_form == Form::Utf16Be) {
    const std::size_t low = m_form == Form::Utf16Le ? 0 : 1;
    m_tag.resize((close - open) / 2);
    for (std::size_t k = 0, at = open; k < m_tag.size(); ++k, at += 2)
      m_tag[k] = static_cast<char16_t>(in[at + low] | in[at + 1 - low] << 8);
    return;
  }
  m_tag.clear();
  for (std::size_t at = open; at < close;) {
    const Character c = At(at);
    m_tag.push_back(c.first);
    if (c.second != 0) m_tag.push_back(c.second);
    at += c.length;
  }
}

Position SourceText::TagPlace(std::size_t i, std::size_t& counted, Position& here) const {
  for (; counted < i; ++counted) {
    const char16_t c = m_tag[counted];
    if (c == u'\n' || (c == u'\r' && m_tag[counted + 1] != u'\n')) {
      ++here.line;
      here.column = 1;
    } else {
      ++here.column;
    }
  }
  return here;
}

// Along a line, a character of UTF-16 or of a single-byte encoding is found by its column alone: the
// parser counts a line end wherever this text does, so none lies between.
bool SourceText::Find(Position target, Place& place) const {
  const std::size_t width = m_form == Form::Utf8 ? 0 : m_form == Form::Bytes ? 1 : 2;
  while (Before(place.position, target)) {
    if (width != 0 && place.position.line == target.line) {
      const std::size_t at = place.at + (target.column - place.position.column) * width;
      if (at > m_end) return false;
      place = {at, target};
      return true;
    }
    if (place.at >= m_end) return false;
    Advance(place, At(place.at));
  }
  return place.position.line == target.line && place.position.column == target.column;
}

void SourceText::Tag(Position end, TagPlaces& places) const {
  places.start = end;
  places.attributes.clear();
  // The cursor may stand where this tag ends already, when text after it was placed first.
  const Place from = Before(m_cursor.position, end) ? m_cursor : Start();
  Place close = from;
  const std::size_t width = Width();
  if (!Find(end, close) || close.at < from.at + width || At(close.at - width).first != u'>') return;
  m_cursor = close;
  // An attribute value cannot hold a literal '<', so the nearest one before the end opens the tag; it
  // stands after the markup asked for before.
  // A byte or a UTF-16 unit tells '<' and line ends apart, also in UTF-8.
  std::size_t open = close.at - width;
  bool lineEnds = false;
  for (char16_t c = Unit(open); c != u'<'; c = Unit(open)) {
    lineEnds = lineEnds || c == u'\n' || c == u'\r';
    if (open < from.at + width) return;
    open -= width;
  }
  DecodeTag(open, close.at);
  // A tag on one line starts as many units before its end as it has; one over lines is found from the
  // markup before it.
  if (!lineEnds && end.column > m_tag.size()) {
    places.start = {end.line, end.column - m_tag.size()};
  } else {
    Place place = from;
    while (place.at < open) Advance(place, At(place.at));
    places.start = place.position;
  }
  std::size_t counted = 0;
  Position here = places.start;
  const std::size_t length = m_tag.size();
  std::size_t i = 1;
  while (i < length && !IsSpace(m_tag[i]) && m_tag[i] != u'/' && m_tag[i] != u'>') ++i;
  while (i < length) {
    while (i < length && IsSpace(m_tag[i])) ++i;
    if (i >= length || m_tag[i] == u'/' || m_tag[i] == u'>') break;
    const std::size_t nameStart = i;
    while (i < length && !IsSpace(m_tag[i]) && m_tag[i] != u'=') ++i;
    const std::u16string_view name(m_tag.data() + nameStart, i - nameStart);
    while (i < length && m_tag[i] != u'"' && m_tag[i] != u'\'') ++i;
    if (i >= length) break;
    const char16_t quote = m_tag[i];
    for (++i; i < length && m_tag[i] != quote;) ++i;
    if (i >= length) break;
    ++i;
    places.attributes.emplace_back(
        name, lineEnds ? TagPlace(nameStart, counted, here) : Position{here.line, here.column + nameStart});
  }
}

Position SourceText::SkipSpace(Position from) const {
  Place place = Before(from, m_cursor.position) ? Start() : m_cursor;
  if (!Find(from, place)) return from;
  m_cursor = place;
  while (place.at < m_end) {
    const Character c = At(place.at);
    if (!IsSpace(c.first)) return place.position;
    Advance(place, c);
  }
  return from;
}

Position SourceText::DeclarationEncoding() const {
  static constexpr std::u16string_view kOpening = u"<?xml";
  std::u16string text;
  std::vector<Position> places;
  for (Place place = Start(); place.at < m_end;) {
    const Character c = At(place.at);
    text.push_back(c.first);
    places.push_back(place.position);
    if (c.second != 0) {
      text.push_back(c.second);
      places.push_back({place.position.line, place.position.column + 1});
    }
    Advance(place, c);
    if (text.size() <= kOpening.size() && kOpening.compare(0, text.size(), text) != 0) return {1, 1};
    if (text.size() > kOpening.size() && text.compare(text.size() - 2, 2, u"?>") == 0) break;
  }
  if (text.size() < kOpening.size()) return {1, 1};
  const std::size_t at = text.find(u"encoding", kOpening.size());
  return at != std::u16string::npos ? places[at] : Position{1, 1};
}

bool SourceText::Precedes(Position end, std::string_view text) const {
  if (end.column <= text.size()) return false;
  Place place = Start();
  if (!Find({end.line, end.column - text.size()}, place)) return false;
  for (const char expected : text) {
    if (place.at >= m_end) return false;
    const Character c = At(place.at);
    if (c.first != static_cast<char16_t>(expected)) return false;
    place.at += c.length;
  }
  return true;
}

}  // namespace kpreset
