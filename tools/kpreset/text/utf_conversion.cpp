// UTF-8 comes in through the command line and JSON; the interfaces take UTF-16.
#include "text/utf_conversion.h"

#include <algorithm>

#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>

#include "command_line/tool_error.h"
#include "ruvofoundation/KStrings.h"
#include "text/xerces_session.h"

namespace kpreset {

// Empty text counts as ASCII here, so it returns without starting Xerces-C.
std::u16string ToUtf16(const std::string& text) {
  // Names and numbers are ASCII, which needs no transcoder.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::u16string(text.begin(), text.end());
  // Must precede the transcoder, which needs a running Xerces-C. XercesUnavailable reaches the
  // caller as it is, not as a ToolError.
  NeedXerces();
  try {
    xercesc::TranscodeFromStr wide(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "UTF-8");
    // Copies the units out, since `wide` frees its buffer on return.
    return std::u16string(wide.str(), wide.length());
  } catch (const xercesc::XMLException&) {
    throw ToolError("not valid UTF-8: \"" + text + "\"");
  }
}

std::string ToUtf8(const std::u16string& text) {
  if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; }))
    return std::string(text.begin(), text.end());
  std::string out;
  if (Kestrune::Failed(ruvo::KUTF16ToUTF8(text.c_str(), out)))
    throw ToolError("text with a lone UTF-16 surrogate");
  return out;
}

std::string ToUtf8(const char16_t* text) { return ToUtf8(std::u16string(text)); }

// Encodes the name as it goes instead of converting it.
bool SameTextEncoded(const std::string& text, const char16_t* name) {
  std::size_t at = 0;
  // Consumes one byte of `text` per call; a text that ends early gives false instead of a read
  // past its end.
  auto next = [&](unsigned byte) {
    return at < text.size() && static_cast<unsigned char>(text[at++]) == byte;
  };
  for (const char16_t* unit = name; *unit != 0; ++unit) {
    char32_t code = *unit;
    if (code >= 0xD800 && code <= 0xDFFF) {
      // A high surrogate at the end of the name is caught too: unit[1] is then the terminating
      // zero, below 0xDC00.
      if (code > 0xDBFF || unit[1] < 0xDC00 || unit[1] > 0xDFFF) return false;  // no UTF-8 form
      // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra ++unit skips the low
      // half.
      code = 0x10000 + ((code - 0xD800) << 10) + (unit[1] - 0xDC00);
      ++unit;
    }
    // Each && stops at the first differing byte. U+00E9 takes the second case: 0xC0 | 3 = C3, then
    // 0x80 | 0x29 = A9.
    const bool same = code < 0x80      ? next(code)
                      : code < 0x800   ? next(0xC0 | (code >> 6)) && next(0x80 | (code & 0x3F))
                      : code < 0x10000 ? next(0xE0 | (code >> 12)) && next(0x80 | ((code >> 6) & 0x3F)) &&
                                             next(0x80 | (code & 0x3F))
                                       : next(0xF0 | (code >> 18)) && next(0x80 | ((code >> 12) & 0x3F)) &&
                                             next(0x80 | ((code >> 6) & 0x3F)) && next(0x80 | (code & 0x3F));
    if (!same) return false;
  }
  // Bytes left over mean that the name is only a prefix of the text.
  return at == text.size();
}

std::string StorableTextProblem(const std::string& text) {
  // XML 1.0 carries no other control characters, nor U+FFFE and U+FFFF; the save would refuse them.
  for (const unsigned char c : text) {
    if (c == 0) return "a zero character cannot be stored";
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
      return "control characters cannot be stored in a preset";
  }
  // These are the UTF-8 bytes of the two characters. EF is a lead byte, so in well-formed text a
  // match cannot begin inside another character.
  if (text.find("\xEF\xBF\xBE") != std::string::npos || text.find("\xEF\xBF\xBF") != std::string::npos)
    return "U+FFFE and U+FFFF cannot be stored in a preset";
  return {};
}

}  // namespace kpreset
