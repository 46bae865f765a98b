// The characters a terminal may take for the start of a command: C0 controls and DEL (one byte of
// UTF-8), and the C1 controls U+0080 to U+009F (two bytes), among them CSI (U+009B) and OSC (U+009D),
// which xterm and others act on in UTF-8 as they do on ESC [ and ESC ].
#pragma once

#include <cstddef>
#include <string>

namespace kpreset {

/// The length in bytes of the control character `text` holds at `at` (its code point in `code`), 0 where
/// it holds none there.
inline std::size_t ControlCharacterAt(const std::string& text, std::size_t at, unsigned& code) {
  const auto unit = static_cast<unsigned char>(text[at]);
  if (unit < 0x20 || unit == 0x7F) {
    code = unit;
    return 1;
  }
  if (unit == 0xC2 && at + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[at + 1]);
    if (next >= 0x80 && next <= 0x9F) {
      code = next;
      return 2;
    }
  }
  return 0;
}

/// `code` (below U+0100) as the six characters \u00XX, as JSON writes it.
inline void AppendEscapedControl(std::string& out, unsigned code) {
  static const char kHex[] = "0123456789ABCDEF";
  out += "\\u00";
  out += kHex[(code >> 4) & 0xF];
  out += kHex[code & 0xF];
}

}  // namespace kpreset
