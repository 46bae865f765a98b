// The tool's two streams: results on standard output, problems on standard error.
#include "command_line/console.h"

#include <iostream>

#include "command_line/tool_error.h"

namespace kpreset {

std::string Printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto unit = static_cast<unsigned char>(c);
    if ((unit >= 0x20 && unit != 0x7F) || c == '\n' || c == '\t') {
      out += c;
      continue;
    }
    static const char kHex[] = "0123456789ABCDEF";
    out += "\\u00";
    out += kHex[unit >> 4];
    out += kHex[unit & 0xF];
  }
  return out;
}

void ReportError(const std::string& message) { std::cerr << "kpreset: " << Printable(message) << '\n'; }

void ReportWarning(const std::string& message) {
  std::cerr << "kpreset: warning: " << Printable(message) << '\n';
}

void WriteOut(const std::string& text) {
  std::cout << text << std::flush;
  if (!std::cout) throw ToolError("cannot write standard output");
}

}  // namespace kpreset
