// Input is read with plain descriptors, so that a pipe or a terminal is read like any file.
#include "files/input_file.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

#include "command_line/tool_error.h"
#include "platform/KFileIO.h"
#include "platform/KFileKind.h"
#if !defined(_WIN32)
#include "platform/posix/KStreamTarget.h"
#endif
#include "text/affixes.h"

namespace kpreset {
namespace {

constexpr std::size_t kReadBlock = 64 * 1024;

std::uint64_t g_inputLimit = kDefaultInputLimit;

[[noreturn]] void Fail(const std::string& path, const std::string& reason, int exitCode = kExitFailure) {
  throw ToolError("cannot read " + InputName(path) + ": " + reason, exitCode);
}

[[noreturn]] void FailTooLarge(const std::string& path) {
  Fail(path,
       "it is larger than the input limit of " + SizeText(g_inputLimit) +
           " (a preset is a few kilobytes; --max-input-size raises the limit)",
       kExitUnreadable);
}

#if defined(_WIN32)
// Windows reads the file whole by its UTF-16 path through the platform layer.
std::string ReadPath(const std::string& path) {
  std::string bytes;
  int error = 0;
  if (path != kStandardStream) {
    const Kestrune::KFileKind kind = Kestrune::KKindOfFile(path, &error);
    if (kind == Kestrune::KFileKind::kMissing) Fail(path, std::strerror(error));
    if (kind == Kestrune::KFileKind::kFolder) Fail(path, "it is a folder");
    error = Kestrune::KReadFile(path, bytes, static_cast<std::size_t>(g_inputLimit) + 1);
  } else {
    error = Kestrune::KReadStandardInput(bytes);
  }
  if (error != 0) Fail(path, std::strerror(error));
  if (bytes.size() > g_inputLimit) FailTooLarge(path);
  return bytes;
}
#else
std::string ReadAll(int fd, const std::string& path) {
  std::string bytes;
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    if (static_cast<std::uint64_t>(info.st_size) > g_inputLimit) FailTooLarge(path);
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  }
  char block[kReadBlock];
  for (;;) {
    const ssize_t got = read(fd, block, sizeof block);
    if (got == 0) return bytes;
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail(path, std::strerror(errno));
    }
    // A device or pipe that never ends (/dev/zero) would fill the memory.
    if (bytes.size() + static_cast<std::size_t>(got) > g_inputLimit) FailTooLarge(path);
    bytes.append(block, static_cast<std::size_t>(got));
  }
}

// The path is walked one folder at a time, as a save walks it: any legal path is read, and a link by the
// library's rule.
std::string ReadPath(const std::string& path) {
  if (path == kStandardStream) return ReadAll(STDIN_FILENO, path);
  const int own = OwnDescriptor(path);
  if (own >= 0) return ReadAll(own, path);
  const Kestrune::KTargetFolder where(path);
  if (where.error == EISDIR) Fail(path, "it is a folder");
  if (where.error != 0) Fail(path, std::strerror(where.error));
  switch (Kestrune::KindOf(where)) {
    case Kestrune::KTargetKind::kMissing:
      Fail(path, std::strerror(ENOENT));
    case Kestrune::KTargetKind::kFolder:
      Fail(path, "it is a folder");
    case Kestrune::KTargetKind::kSocket:
      Fail(path, "it is a socket, not a file");
    case Kestrune::KTargetKind::kBlockDevice:
      Fail(path, "it is a block device, not a file");
    default:
      break;
  }
  Kestrune::KDescriptor file;
  if (const int error = Kestrune::OpenToRead(where, file)) Fail(path, std::strerror(error));
  return ReadAll(file.Get(), path);
}

#endif

}  // namespace

std::string SizeText(std::uint64_t bytes) {
  static const struct {
    std::uint64_t size;
    const char* unit;
  } kUnits[] = {{1ull << 40, "TiB"}, {1ull << 30, "GiB"}, {1ull << 20, "MiB"}, {1ull << 10, "KiB"}};
  for (const auto& unit : kUnits)
    if (bytes >= unit.size && bytes % unit.size == 0)
      return std::to_string(bytes / unit.size) + " " + unit.unit;
  return std::to_string(bytes) + " bytes";
}

bool ParseSize(const std::string& text, std::uint64_t& bytes) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0 || digits > 15) return false;
  const std::string unit = text.substr(digits);
  std::uint64_t factor = 0;
  if (unit.empty()) factor = 1;
  if (unit == "K" || unit == "KiB") factor = 1ull << 10;
  if (unit == "M" || unit == "MiB") factor = 1ull << 20;
  if (unit == "G" || unit == "GiB") factor = 1ull << 30;
  if (unit == "T" || unit == "TiB") factor = 1ull << 40;
  const std::uint64_t count = std::stoull(text.substr(0, digits));
  if (factor == 0 || count == 0 || count > UINT64_MAX / factor) return false;
  bytes = count * factor;
  return true;
}

void SetInputLimit(std::uint64_t bytes) { g_inputLimit = bytes; }

void RequireWithinInputLimit(const std::string& path) {
#if defined(_WIN32)
  std::string start;
  if (Kestrune::KKindOfFile(path) == Kestrune::KFileKind::kRegular &&
      Kestrune::KReadFile(path, start, static_cast<std::size_t>(g_inputLimit) + 1) == 0 &&
      start.size() > g_inputLimit)
    FailTooLarge(path);
#else
  const Kestrune::KTargetFolder where(path);
  Kestrune::KDescriptor file;
  struct stat info {};
  if (Kestrune::KindOf(where) == Kestrune::KTargetKind::kFile && Kestrune::OpenToRead(where, file) == 0 &&
      fstat(file.Get(), &info) == 0 && static_cast<std::uint64_t>(info.st_size) > g_inputLimit)
    FailTooLarge(path);
#endif
}

int OwnDescriptor(const std::string& path) {
  if (path == "/dev/stdin") return Kestrune::kStandardInput;
  if (path == "/dev/stdout") return Kestrune::kStandardOutput;
  if (path == "/dev/stderr") return Kestrune::kStandardError;
  for (const std::string folder : {"/dev/fd/", "/proc/self/fd/"}) {
    if (!StartsWith(path, folder)) continue;
    const std::string number = path.substr(folder.size());
    char* end = nullptr;
    const long fd = std::strtol(number.c_str(), &end, 10);
    if (!number.empty() && *end == '\0' && fd >= 0 && fd < 1 << 20) return static_cast<int>(fd);
  }
  return -1;
}

std::string InputName(const std::string& path) { return path == kStandardStream ? "standard input" : path; }

bool IsStreamInput(const std::string& path) {
#if defined(_WIN32)
  const Kestrune::KFileKind kind = Kestrune::KKindOfFile(path);
  return path == kStandardStream || kind == Kestrune::KFileKind::kPipe ||
         kind == Kestrune::KFileKind::kCharacter;
#else
  return path == kStandardStream || OwnDescriptor(path) >= 0 ||
         Kestrune::KindOf(Kestrune::KTargetFolder(path)) == Kestrune::KTargetKind::kStream;
#endif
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
