// The tool's two streams: results on standard output, problems on standard error.
#pragma once

#include <string>

namespace kpreset {

/// Prints "kpreset: <message>" on standard error.
void ReportError(const std::string& message);
/// Prints "kpreset: warning: <message>" on standard error.
void ReportWarning(const std::string& message);
/// Writes to standard output; throws ToolError when it cannot (a full disk, a closed pipe).
void WriteOut(const std::string& text);

}  // namespace kpreset
