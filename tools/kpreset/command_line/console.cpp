// The tool's two streams: results on standard output, problems on standard error.
#include "command_line/console.h"

#include <iostream>

#include "command_line/tool_error.h"

namespace kpreset {

void ReportError(const std::string& message) { std::cerr << "kpreset: " << message << '\n'; }

void ReportWarning(const std::string& message) { std::cerr << "kpreset: warning: " << message << '\n'; }

void WriteOut(const std::string& text) {
  std::cout << text << std::flush;
  if (!std::cout) throw ToolError("cannot write standard output");
}

}  // namespace kpreset
