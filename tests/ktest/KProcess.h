// Runs a program as a child process for tests that drive a command-line tool.
#pragma once

#if !defined(_WIN32)
#include <sys/types.h>
#endif

#include <functional>
#include <string>
#include <vector>

namespace ktest {

/// What a finished child process left behind.
struct ProcessResult {
  int exitCode = -1;  ///< the exit status, or 128 + the signal that ended it
  std::string out;    ///< standard output
  std::string err;    ///< standard error (empty when it went to a terminal)
};

/// Where a child's output goes instead of being captured.
struct ProcessStreams {
  std::string output;         ///< a device or file for standard output (e.g. /dev/full)
  std::string errorTerminal;  ///< a terminal device for standard error
};

/// Runs `program` with `args` and waits for it; standard input is /dev/null. Standard output and error
/// are captured unless `streams` sends them elsewhere.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessStreams& streams = {});

/// The running program's own file, to run it again as a child.
std::string OwnProgram();

/// Sets the environment variable `name` that children inherit; a null `value` removes it.
void SetEnvironment(const char* name, const char* value);

#if defined(_WIN32)
/// Starts `program` with `args`, its standard streams on NUL (standard error in the file `errors` when
/// one is named), and does not wait: for a test that ends the child itself. The process's HANDLE; throws
/// when it cannot be started. The caller closes it.
void* StartProcess(const std::string& program, const std::vector<std::string>& args,
                   const std::string& errors = {});
/// Waits up to `milliseconds` for a process StartProcess started, ends it when it is still running, and
/// closes its handle: its exit status, -1 when it did not end in time.
int FinishProcess(void* process, unsigned long milliseconds);
#endif

#if !defined(_WIN32)
/// Exit status of a child that could not set itself up (e.g. give up the superuser's rights): skip.
constexpr int kChildSkipped = 77;

/// Runs `body` in a forked child and returns its exit status (128 + the signal when it was killed, 101
/// when it threw, -1 when it could not be started). For what must not outlive the child: limits,
/// identities, deliberate crashes.
int RunInChild(const std::function<int()>& body);

/// In a child only: becomes `uid` (group too) for good; false when that is not possible.
bool BecomeUser(uid_t uid);

/// A pseudo-terminal whose other side a child can take as its standard error.
class PseudoTerminal {
 public:
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  /// The device a child opens (/dev/pts/N).
  const std::string& device() const { return m_device; }
  /// Everything written to the device so far.
  std::string Drain();

 private:
  int m_master = -1;
  std::string m_device;
};
#endif

}  // namespace ktest
