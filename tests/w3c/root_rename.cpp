// The prolog before the root holds only a declaration, comments, processing instructions, white space and
// one document type declaration, so a short scan finds the root's start tag.
#include "root_rename.h"

#include <vector>

namespace w3c {
namespace {

using Units = std::vector<char16_t>;

bool Space(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

bool At(const Units& text, std::size_t at, const std::u16string& part) {
  if (at + part.size() > text.size()) return false;
  for (std::size_t i = 0; i < part.size(); ++i)
    if (text[at + i] != part[i]) return false;
  return true;
}

std::size_t Find(const Units& text, std::size_t from, const std::u16string& part) {
  for (std::size_t at = from; at + part.size() <= text.size(); ++at)
    if (At(text, at, part)) return at;
  return text.size();
}

// Where the first markup of the prolog that is not white space, a comment or a processing instruction
// starts.
std::size_t PastMisc(const Units& text, std::size_t at) {
  while (at < text.size()) {
    if (Space(text[at])) {
      ++at;
    } else if (At(text, at, u"<?")) {
      at = Find(text, at, u"?>") + 2;
    } else if (At(text, at, u"<!--")) {
      at = Find(text, at + 4, u"-->") + 3;
    } else {
      break;
    }
  }
  return at;
}

// Where the root's name starts, past the prolog; text.size() when there is none to rename.
std::size_t RootNameStart(const Units& text, std::size_t at) {
  at = PastMisc(text, at);
  if (at + 1 < text.size() && text[at] == u'<' && text[at + 1] != u'!') return at + 1;
  return text.size();
}

// Where the document type declaration that starts at `at` ends, past its internal subset, whose quoted
// texts, comments and processing instructions may hold any '>' or ']'; text.size() when it does not.
std::size_t DocumentTypeEnd(const Units& text, std::size_t at) {
  bool inSubset = false;
  for (at += 9; at < text.size(); ++at) {
    const char16_t c = text[at];
    if (c == u'"' || c == u'\'') {
      at = Find(text, at + 1, std::u16string(1, c));
    } else if (inSubset && At(text, at, u"<!--")) {
      at = Find(text, at + 4, u"-->") + 2;
    } else if (inSubset && At(text, at, u"<?")) {
      at = Find(text, at + 2, u"?>") + 1;
    } else if (c == u'[') {
      inSubset = true;
    } else if (c == u']') {
      inSubset = false;
    } else if (c == u'>' && !inSubset) {
      return at + 1;
    }
  }
  return text.size();
}

// The text without the document type declaration of its prolog, if it has one.
Units WithoutDocumentType(const Units& text, std::size_t at) {
  at = PastMisc(text, at);
  if (!At(text, at, u"<!DOCTYPE")) return text;
  Units out(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at));
  const std::size_t end = DocumentTypeEnd(text, at);
  if (end < text.size()) out.insert(out.end(), text.begin() + static_cast<std::ptrdiff_t>(end), text.end());
  return out;
}

bool EndsName(char16_t c) { return Space(c) || c == u'/' || c == u'>'; }

// The renamed units, or nothing.
std::optional<Units> Renamed(const Units& original, std::size_t from, const std::u16string& name,
                             bool withoutDocumentType) {
  const Units text = withoutDocumentType ? WithoutDocumentType(original, from) : original;
  const std::size_t start = RootNameStart(text, from);
  if (start >= text.size()) return std::nullopt;
  std::size_t end = start;
  while (end < text.size() && !EndsName(text[end])) ++end;
  if (end == start || end == text.size()) return std::nullopt;
  const std::u16string old(text.begin() + static_cast<std::ptrdiff_t>(start),
                           text.begin() + static_cast<std::ptrdiff_t>(end));
  Units out(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(start));
  out.insert(out.end(), name.begin(), name.end());
  // The last end tag of that name, if any, is the root's: an empty root element has none.
  std::size_t close = text.size();
  for (std::size_t at = end; (at = Find(text, at, u"</" + old)) < text.size(); ++at)
    if (at + 2 + old.size() < text.size() && EndsName(text[at + 2 + old.size()])) close = at;
  if (close == text.size()) {
    out.insert(out.end(), text.begin() + static_cast<std::ptrdiff_t>(end), text.end());
    return out;
  }
  out.insert(out.end(), text.begin() + static_cast<std::ptrdiff_t>(end),
             text.begin() + static_cast<std::ptrdiff_t>(close + 2));
  out.insert(out.end(), name.begin(), name.end());
  out.insert(out.end(), text.begin() + static_cast<std::ptrdiff_t>(close + 2 + old.size()), text.end());
  return out;
}

}  // namespace

std::optional<std::string> WithRootNamed(const std::string& bytes, const std::string& name,
                                         bool withoutDocumentType) {
  const std::u16string name16(name.begin(), name.end());
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const bool utf16 =
      bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF));
  Units text;
  if (utf16) {
    const bool little = byte(0) == 0xFF;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
      text.push_back(static_cast<char16_t>(little ? byte(i) | byte(i + 1) << 8 : byte(i) << 8 | byte(i + 1)));
    const std::optional<Units> renamed = Renamed(text, 1, name16, withoutDocumentType);
    if (!renamed) return std::nullopt;
    std::string out;
    for (const char16_t unit : *renamed) {
      const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
      out += little ? std::string{low, high} : std::string{high, low};
    }
    if (bytes.size() % 2 != 0) out += bytes.back();
    return out;
  }
  // Without a byte-order mark: an ASCII '<' or a UTF-8 byte-order mark first, or it is not renamed here.
  const bool utf8Mark = bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF;
  const std::size_t first = utf8Mark ? 3 : 0;
  if (bytes.size() <= first || (bytes[first] != '<' && !Space(static_cast<char16_t>(byte(first)))))
    return std::nullopt;
  for (std::size_t i = 0; i < bytes.size(); ++i) text.push_back(static_cast<char16_t>(byte(i)));
  const std::optional<Units> renamed = Renamed(text, first, name16, withoutDocumentType);
  if (!renamed) return std::nullopt;
  return std::string(renamed->begin(), renamed->end());
}

}  // namespace w3c
