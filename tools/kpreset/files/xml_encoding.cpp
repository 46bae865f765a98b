// A byte-order mark or the width of the first characters decides, as XML's own detection does; the
// declaration names the 8-bit encoding.
#include "files/xml_encoding.h"

#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <algorithm>
#include <cctype>
#include <iterator>

#include "command_line/tool_error.h"
#include "text/affixes.h"
#include "text/ascii_case.h"
#include "text/xerces_session.h"

namespace kpreset {
namespace {

// Long enough for any declaration a preset carries.
constexpr std::size_t kDeclarationScan = 512;

bool NamesWideEncoding(const std::string& name) {
  const std::string upper = AsciiUpper(name);
  return StartsWith(upper, "UTF-16") || StartsWith(upper, "UCS-2") || StartsWith(upper, "ISO-10646-UCS-2");
}

// The names of UTF-16 and UTF-32 that leave the byte order open, in the parser's own spellings: on bytes
// it found to be 8-bit it passes over them, while an explicit byte order (UTF-16LE) is taken at its word.
bool NamesOpenByteOrder(const std::string& name) {
  const XMLCh* const names[] = {
      xercesc::XMLUni::fgUTF16EncodingString,  xercesc::XMLUni::fgUTF16EncodingString2,
      xercesc::XMLUni::fgUTF16EncodingString3, xercesc::XMLUni::fgUTF16EncodingString4,
      xercesc::XMLUni::fgUTF16EncodingString5, xercesc::XMLUni::fgUTF16EncodingString6,
      xercesc::XMLUni::fgUTF16EncodingString7, xercesc::XMLUni::fgUCS4EncodingString,
      xercesc::XMLUni::fgUCS4EncodingString2,  xercesc::XMLUni::fgUCS4EncodingString3,
      xercesc::XMLUni::fgUCS4EncodingString4,  xercesc::XMLUni::fgUCS4EncodingString5};
  // Compared unit by unit: a declared name may be any bytes.
  const std::string upper = AsciiUpper(name);
  return std::any_of(std::begin(names), std::end(names), [&](const XMLCh* known) {
    std::size_t i = 0;
    for (; known[i] != 0; ++i)
      if (i == upper.size() || static_cast<unsigned char>(upper[i]) != known[i]) return false;
    return i == upper.size();
  });
}

bool IsEncodingName(const std::string& name) {
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 && (std::isalnum(byte) || c == '.' || c == '_' || c == '-');
  });
}

// The declaration's characters as ASCII, whatever the width of the bytes.
std::string DeclarationView(const std::string& bytes, const XmlEncoding& encoding) {
  std::string view;
  const std::size_t step = encoding.wide ? 2 : 1;
  const std::size_t low = encoding.wide && encoding.bigEndian ? 1 : 0;
  for (std::size_t i = encoding.bomLength; i + step - 1 < bytes.size() && view.size() < kDeclarationScan;
       i += step) {
    if (encoding.wide && bytes[i + 1 - low] != 0) break;
    view += bytes[i + low];
    if (StartsWith(view, "<?xml") && EndsWith(view, "?>")) break;
  }
  return view;
}

// The value of the declaration's encoding, or empty.
std::string DeclaredEncoding(const std::string& view) {
  if (!StartsWith(view, "<?xml")) return {};
  const std::size_t end = view.find("?>");
  const std::size_t key = view.find("encoding");
  if (key == std::string::npos || key > end) return {};
  std::size_t at = view.find_first_not_of(" \t\r\n", key + 8);
  if (at == std::string::npos || view[at] != '=') return {};
  at = view.find_first_not_of(" \t\r\n", at + 1);
  if (at == std::string::npos || (view[at] != '"' && view[at] != '\'')) return {};
  const std::size_t close = view.find(view[at], at + 1);
  if (close == std::string::npos) return {};
  return view.substr(at + 1, close - at - 1);
}

// Removes ` encoding="..."` from a leading declaration of UTF-16 text.
void DropDeclaredEncoding(std::u16string& text) {
  const std::size_t start = !text.empty() && text[0] == u'\xFEFF' ? 1 : 0;
  if (text.compare(start, 5, u"<?xml") != 0) return;
  const std::size_t end = text.find(u"?>", start);
  const std::size_t key = text.find(u"encoding", start);
  if (end == std::u16string::npos || key == std::u16string::npos || key > end) return;
  std::size_t at = key + 8;
  auto skipSpace = [&] {
    while (at < end && (text[at] == u' ' || text[at] == u'\t' || text[at] == u'\r' || text[at] == u'\n'))
      ++at;
  };
  skipSpace();
  if (at >= end || text[at] != u'=') return;
  ++at;
  skipSpace();
  if (at >= end || (text[at] != u'"' && text[at] != u'\'')) return;
  const std::size_t close = text.find(text[at], at + 1);
  if (close == std::u16string::npos || close > end) return;
  std::size_t from = key;
  while (from > start && (text[from - 1] == u' ' || text[from - 1] == u'\t' || text[from - 1] == u'\r' ||
                          text[from - 1] == u'\n'))
    --from;
  text.erase(from, close + 1 - from);
}

}  // namespace

XmlEncoding FindXmlEncoding(const std::string& bytes) {
  XmlEncoding encoding;
  const auto byte = [&](std::size_t i) {
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : -1;
  };
  if (byte(0) == 0xFF && byte(1) == 0xFE) {
    encoding.wide = true;
    encoding.bomLength = 2;
  } else if (byte(0) == 0xFE && byte(1) == 0xFF) {
    encoding.wide = encoding.bigEndian = true;
    encoding.bomLength = 2;
  } else if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
    encoding.bomLength = 3;
  } else if (byte(0) == '<' && byte(1) == 0) {
    encoding.wide = true;
  } else if (byte(0) == 0 && byte(1) == '<') {
    encoding.wide = encoding.bigEndian = true;
  }
  encoding.declared = DeclaredEncoding(DeclarationView(bytes, encoding));
  return encoding;
}

std::string EncodingContradiction(const XmlEncoding& encoding) {
  if (encoding.declared.empty()) return {};
  const std::string names = "the XML declaration names encoding \"" + encoding.declared + "\", but the file ";
  if (encoding.wide && !NamesWideEncoding(encoding.declared))
    return names + "is UTF-16 (" +
           (encoding.bomLength > 0 ? "it begins with a UTF-16 byte-order mark"
                                   : "its characters are 16 bits wide") +
           ")";
  if (!encoding.wide && (NamesWideEncoding(encoding.declared) || NamesOpenByteOrder(encoding.declared)))
    return names +
           (encoding.bomLength > 0 ? "begins with a UTF-8 byte-order mark" : "has 8-bit characters (UTF-8)");
  if (encoding.bomLength == 3 && AsciiUpper(encoding.declared) != "UTF-8" &&
      AsciiUpper(encoding.declared) != "UTF8")
    return names + "begins with a UTF-8 byte-order mark";
  return {};
}

bool ReadByItsBytes(const XmlEncoding& encoding) { return NamesOpenByteOrder(encoding.declared); }

bool RefusedForItsDeclaration(const XmlEncoding& encoding) {
  return !ReadByItsBytes(encoding) && (encoding.wide || NamesWideEncoding(encoding.declared)) &&
         !EncodingContradiction(encoding).empty();
}

std::string DeclarationWarning(const XmlEncoding& encoding) {
  const std::string contradiction = EncodingContradiction(encoding);
  if (contradiction.empty()) return {};
  // After a UTF-8 byte-order mark, the parser takes the name of an 8-bit encoding at its word.
  const std::string readAs = encoding.wide              ? "UTF-16"
                             : ReadByItsBytes(encoding) ? "UTF-8"
                                                        : encoding.declared;
  return contradiction + "; it is read as " + readAs;
}

std::u16string DecodeXml(const std::string& bytes, const XmlEncoding& encoding) {
  std::u16string text;
  if (encoding.wide) {
    if ((bytes.size() - encoding.bomLength) % 2 != 0)
      throw ToolError("an odd number of bytes, which UTF-16 text cannot have");
    text.reserve((bytes.size() - encoding.bomLength) / 2);
    for (std::size_t i = encoding.bomLength; i + 1 < bytes.size(); i += 2) {
      const auto first = static_cast<unsigned char>(bytes[i]);
      const auto second = static_cast<unsigned char>(bytes[i + 1]);
      text += static_cast<char16_t>(encoding.bigEndian ? (first << 8 | second) : (second << 8 | first));
    }
  } else if (bytes.size() > encoding.bomLength) {
    // A declaration that names UTF-16 or UTF-32 on 8-bit bytes is read as UTF-8, as the parser does.
    const std::string name =
        encoding.declared.empty() || ReadByItsBytes(encoding) ? "UTF-8" : encoding.declared;
    // The transcoder service overruns its stack on some names that are no encoding name at all (long
    // runs of non-ASCII bytes); XML's encoding names are ASCII letters, digits, '.', '_' and '-'.
    if (!IsEncodingName(name)) throw ToolError("its declaration names no encoding: \"" + name + "\"");
    NeedXerces();
    try {
      xercesc::TranscodeFromStr wide(reinterpret_cast<const XMLByte*>(bytes.data()) + encoding.bomLength,
                                     bytes.size() - encoding.bomLength, name.c_str());
      text.assign(wide.str(), wide.length());
    } catch (const xercesc::XMLException&) {
      throw ToolError("its bytes are not " + name + " text");
    }
  }
  DropDeclaredEncoding(text);
  // Without a declaration, only a byte-order mark tells a parser that the text is UTF-16.
  if (text.empty() || text[0] != u'\xFEFF') text.insert(text.begin(), u'\xFEFF');
  return text;
}

}  // namespace kpreset
