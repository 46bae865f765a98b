// Input is read with plain descriptors, so that a pipe or a terminal is read like any file.
#include "files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "command_line/tool_error.h"
#include "platform/posix/KDescriptor.h"

namespace kpreset {
namespace {

constexpr std::size_t kReadBlock = 64 * 1024;

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  throw ToolError("cannot read " + InputName(path) + ": " + reason);
}

std::string ReadAll(int fd, const std::string& path) {
  std::string bytes;
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  char block[kReadBlock];
  for (;;) {
    const ssize_t got = read(fd, block, sizeof block);
    if (got == 0) return bytes;
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail(path, std::strerror(errno));
    }
    bytes.append(block, static_cast<std::size_t>(got));
  }
}

std::string ReadPath(const std::string& path) {
  if (path == kStandardStream) return ReadAll(STDIN_FILENO, path);
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) Fail(path, std::strerror(errno));
  if (S_ISDIR(info.st_mode)) Fail(path, "it is a folder");
  if (S_ISSOCK(info.st_mode)) Fail(path, "it is a socket, not a file");
  if (S_ISBLK(info.st_mode)) Fail(path, "it is a block device, not a file");
  const Kestrune::KDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!fd.Valid()) Fail(path, std::strerror(errno));
  return ReadAll(fd.Get(), path);
}

}  // namespace

std::string InputName(const std::string& path) { return path == kStandardStream ? "standard input" : path; }

bool IsStreamInput(const std::string& path) {
  if (path == kStandardStream) return true;
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode));
}

std::string ReadInput(const std::string& path) {
  // Input that can be read only once is kept, so that a command may read it again (to load it, then
  // to place what the reader cannot reach in it).
  static std::map<std::string, std::string> streamsRead;
  const auto kept = streamsRead.find(path);
  if (kept != streamsRead.end()) return kept->second;
  if (!IsStreamInput(path)) return ReadPath(path);
  return streamsRead[path] = ReadPath(path);
}

}  // namespace kpreset
