// The tool's two streams: results on standard output, problems on standard error.
#pragma once

#include <string>

namespace kpreset {

/// `text` with each control character but the line feed and the tab written as \u00XX (DEL as \u007F,
/// a C1 control as \u0080 to \u009F):
/// what a file holds or is named (an XML 1.1 preset may hold any character) never sends the terminal an
/// escape sequence.
std::string Printable(const std::string& text);
/// Prints "kpreset: <message>" on standard error.
void ReportError(const std::string& message);
/// Prints "kpreset: warning: <message>" on standard error.
void ReportWarning(const std::string& message);
/// Writes to standard output; throws ToolError when it cannot (a full disk, a closed pipe).
void WriteOut(const std::string& text);

}  // namespace kpreset
