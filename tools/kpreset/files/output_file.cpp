// Outputs that are not files of their own (pipes, terminals, descriptors) cannot be replaced: replacing
// them would put a plain file where the device or pipe was.
#include "files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "command_line/console.h"
#include "command_line/tool_error.h"
#include "files/input_file.h"
#include "platform/KFileLock.h"
#include "platform/KFileReplacement.h"

namespace kpreset {
namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  throw ToolError("cannot write " + path + ": " + reason);
}

std::string Reason(const char* otherwise) { return errno != 0 ? std::strerror(errno) : otherwise; }

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The descriptor a path names in the process's own descriptor table, or -1: such a path stands for
// what the descriptor is open on (a pipe, a terminal, a file opened for appending), which must be
// written through the descriptor itself.
int OwnDescriptor(const std::string& path) {
  if (path == "/dev/stdout") return STDOUT_FILENO;
  if (path == "/dev/stderr") return STDERR_FILENO;
  for (const char* folder : {"/dev/fd/", "/proc/self/fd/"}) {
    if (!StartsWith(path, folder)) continue;
    const std::string number = path.substr(std::strlen(folder));
    char* end = nullptr;
    const long fd = std::strtol(number.c_str(), &end, 10);
    if (!number.empty() && *end == '\0' && fd >= 0 && fd < 1 << 20) return static_cast<int>(fd);
  }
  return -1;
}

void WriteAll(int fd, const std::string& path, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) Fail(path, Reason("nothing could be written"));
    done += static_cast<std::size_t>(wrote);
  }
}

void WriteToDevice(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) Fail(path, Reason("it cannot be opened"));
  try {
    WriteAll(fd, path, bytes);
  } catch (...) {
    close(fd);
    throw;
  }
  if (close(fd) != 0) Fail(path, Reason("closing it failed"));
}

void Replace(const std::string& path, const std::string& bytes) {
  const int error = Kestrune::KReplaceFile(path, bytes.data(), bytes.size());
  if (error != 0) Fail(path, std::strerror(error));
}

void ReplaceFile(const std::string& path, const std::string& bytes) {
  // Waits for an edit of the same file by another kpreset (or host) to end, so neither undoes the other.
  const Kestrune::KFileLock lock(path);
  if (!lock.Held() && lock.Error() != ENOENT) Fail(path, std::strerror(lock.Error()));
  Replace(path, bytes);
}

}  // namespace

void ReplaceLockedFile(const std::string& path, const Kestrune::KFileLock& lock, const std::string& bytes) {
  if (!lock.Unchanged(path))
    Fail(path, "another program changed it while kpreset edited it (its change is kept; run the edit again)");
  Replace(path, bytes);
}

void WriteOutput(const std::string& path, const std::string& bytes) {
  if (path == kStandardStream) {
    WriteOut(bytes);
    return;
  }
  const int own = OwnDescriptor(path);
  if (own >= 0) {
    WriteAll(own, path, bytes);
    return;
  }
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) Fail(path, "it is a folder");
    if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) {
      WriteToDevice(path, bytes);
      return;
    }
    if (S_ISSOCK(info.st_mode)) Fail(path, "it is a socket (kpreset writes files, pipes and devices)");
  }
  ReplaceFile(path, bytes);
}

}  // namespace kpreset
