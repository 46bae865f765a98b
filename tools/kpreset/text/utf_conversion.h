// Text conversions between the tool's UTF-8 and the interfaces' UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace kpreset {

/// UTF-8 to UTF-16; throws ToolError for malformed UTF-8.
std::u16string ToUtf16(const std::string& text);
/// UTF-16 to UTF-8; throws ToolError for a lone surrogate.
std::string ToUtf8(const std::u16string& text);
/// A name or text of the format (zero-terminated UTF-16) in UTF-8.
std::string ToUtf8(const char16_t* text);
/// True when the UTF-8 `text` is the format's `name`. Names are compared with every element and
/// attribute of a file, so ASCII, which they all are, is compared in line.
bool SameText(std::string_view text, const char16_t* name);
/// SameText for texts beyond ASCII.
bool SameTextEncoded(const std::string& text, const char16_t* name);

inline bool SameText(std::string_view text, const char16_t* name) {
  const std::size_t size = text.size();
  std::size_t i = 0;
  for (; i < size && name[i] != 0; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80 || name[i] >= 0x80) return SameTextEncoded(std::string(text), name);
    if (c != name[i]) return false;
  }
  return i == size && name[i] == 0;
}
/// Why a text cannot be stored in a preset (characters XML 1.0 cannot carry), or an empty text.
std::string StorableTextProblem(const std::string& text);

}  // namespace kpreset
