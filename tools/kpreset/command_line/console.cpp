// The tool's two streams: results on standard output, problems on standard error.
#include "command_line/console.h"

#include <iostream>

#include "command_line/tool_error.h"
#include "text/control_characters.h"

namespace kpreset {

std::string Printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    unsigned code = 0;
    // Gives the control character's length in bytes, or 0 when there is none at `i`; a C1 control
    // can take more than one, so `i` moves on by that length.
    const std::size_t control = ControlCharacterAt(text, i, code);
    if (control == 0 || code == '\n' || code == '\t') {
      out += text[i++];
      continue;
    }
    AppendEscapedControl(out, code);
    i += control;
  }
  return out;
}

void ReportError(const std::string& message) { std::cerr << "kpreset: " << Printable(message) << '\n'; }

void ReportWarning(const std::string& message) {
  std::cerr << "kpreset: warning: " << Printable(message) << '\n';
}

void WriteOut(const std::string& text) {
  // Flushing sends the buffered text now, so that a failed write shows in the stream's state
  // before the test below.
  std::cout << text << std::flush;
  if (!std::cout) throw ToolError("cannot write standard output");
}

}  // namespace kpreset
