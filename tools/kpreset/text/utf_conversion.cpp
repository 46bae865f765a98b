// UTF-8 comes in through the command line and JSON; the interfaces take UTF-16.
#include "text/utf_conversion.h"

#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>

#include "command_line/tool_error.h"
#include "ruvofoundation/KStrings.h"

namespace kpreset {

std::u16string ToUtf16(const std::string& text) {
  if (text.empty()) return {};
  try {
    xercesc::TranscodeFromStr wide(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "UTF-8");
    return std::u16string(wide.str(), wide.length());
  } catch (const xercesc::XMLException&) {
    throw ToolError("not valid UTF-8: \"" + text + "\"");
  }
}

std::string ToUtf8(const std::u16string& text) {
  std::string out;
  if (Kestrune::Failed(ruvo::KUTF16ToUTF8(text.c_str(), out)))
    throw ToolError("text with a lone UTF-16 surrogate");
  return out;
}

std::string ToUtf8(const char16_t* text) { return ToUtf8(std::u16string(text)); }

bool SameText(const std::string& text, const char16_t* name) { return ToUtf8(name) == text; }

std::string StorableTextProblem(const std::string& text) {
  // XML 1.0 carries no other control characters, nor U+FFFE and U+FFFF; the save would refuse them.
  for (const unsigned char c : text) {
    if (c == 0) return "a zero character cannot be stored";
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
      return "control characters cannot be stored in a preset";
  }
  if (text.find("\xEF\xBF\xBE") != std::string::npos || text.find("\xEF\xBF\xBF") != std::string::npos)
    return "U+FFFE and U+FFFF cannot be stored in a preset";
  return {};
}

}  // namespace kpreset
