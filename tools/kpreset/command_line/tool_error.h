// The one error type of the tool: a message for standard error and the exit code to end with.
#pragma once

#include <stdexcept>
#include <string>

namespace kpreset {

/// Exit codes shared by every command.
enum ExitCode : int {
  kExitOk = 0,
  kExitFailure = 1,    ///< bad input, a difference, an invalid preset
  kExitUnreadable = 2  ///< check: a file that cannot be read as XML
};

/// A failure the user should see; `what()` is the whole message without the program name.
class ToolError : public std::runtime_error {
 public:
  explicit ToolError(const std::string& message, int exitCode = kExitFailure)
      : std::runtime_error(message), m_exitCode(exitCode) {}
  int exitCode() const { return m_exitCode; }

 private:
  int m_exitCode;
};

}  // namespace kpreset
