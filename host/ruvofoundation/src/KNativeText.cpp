// Strict UTF-8 decoding into UTF-16.
#include "KNativeText.h"

#include <cstdint>

namespace ruvo {

namespace {

// Decodes one sequence at a time: the lead byte gives the length, first payload bits and smallest
// legal value, continuation bytes add six bits each, and the checked code point is appended as one
// or two units. The caller's string changes only when the whole text is valid.
struct LeadByte {
  int trailing;         // continuation bytes that follow
  std::uint32_t value;  // payload bits of the lead byte
  std::uint32_t least;  // smallest code point the sequence may encode (rejects overlong forms)
};

bool ReadLead(unsigned char byte, LeadByte& lead) {
  if (byte < 0x80)
    lead = {0, byte, 0};
  else if ((byte & 0xE0) == 0xC0)
    lead = {1, byte & 0x1Fu, 0x80};
  else if ((byte & 0xF0) == 0xE0)
    lead = {2, byte & 0x0Fu, 0x800};
  else if ((byte & 0xF8) == 0xF0)
    lead = {3, byte & 0x07u, 0x10000};
  else
    return false;
  return true;
}

void AppendUTF16(std::uint32_t code, mirel::KWString& out) {
  if (code < 0x10000) {
    out += static_cast<char16_t>(code);
  } else {
    // U+1F600 leaves 0xF600 here, which gives the pair 0xD83D, 0xDE00.
    code -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (code >> 10));
    out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  }
}

}  // namespace

bool NativeToUTF16(const std::string& text, mirel::KWString& out) {
  mirel::KWString result;
  for (std::size_t i = 0; i < text.size();) {
    LeadByte lead;
    if (!ReadLead(static_cast<unsigned char>(text[i]), lead)) return false;
    // A lead byte with two trailing bytes needs three left, so the loop below cannot read past the
    // end.
    if (text.size() - i <= static_cast<std::size_t>(lead.trailing)) return false;
    std::uint32_t code = lead.value;
    for (int k = 1; k <= lead.trailing; ++k) {
      const unsigned char byte = static_cast<unsigned char>(text[i + k]);
      if ((byte & 0xC0) != 0x80) return false;
      code = (code << 6) | (byte & 0x3Fu);
    }
    // The bytes C0 80 decode to 0, below their least value 0x80, and are refused.
    if (code < lead.least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    AppendUTF16(code, result);
    i += 1 + lead.trailing;
  }
  out.swap(result);
  return true;
}

}  // namespace ruvo
