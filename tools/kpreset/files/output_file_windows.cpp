// Outputs on Windows: standard output, a pipe or device written as it is (NUL, CON, \\.\pipe\...), or a
// file replaced whole through the library's replacement under the file's lock.
#include <cerrno>
#include <cstring>

#include "command_line/console.h"
#include "command_line/tool_error.h"
#include "files/input_file.h"
#include "files/output_file.h"
#include "platform/KFileIO.h"
#include "platform/KFileKind.h"
#include "platform/KFileLock.h"
#include "platform/KFileReplacement.h"

namespace kpreset {
namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  throw ToolError("cannot write " + path + ": " + reason);
}

void Replace(const std::string& path, const std::string& bytes) {
  if (const int error = Kestrune::KReplaceFile(path, bytes.data(), bytes.size()))
    Fail(path, std::strerror(error));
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
  int error = 0;
  switch (Kestrune::KKindOfFile(path, &error)) {
    case Kestrune::KFileKind::kFolder:
      Fail(path, "it is a folder");
    case Kestrune::KFileKind::kPipe:
    case Kestrune::KFileKind::kCharacter:
      if ((error = Kestrune::KWriteToDevice(path, bytes)) != 0) Fail(path, std::strerror(error));
      return;
    default:
      break;
  }
  // Waits for an edit of the same file by another kpreset (or host) to end, so neither undoes the other.
  const Kestrune::KFileLock lock(path);
  if (!lock.Held() && lock.Error() != ENOENT) Fail(path, std::strerror(lock.Error()));
  Replace(path, bytes);
}

}  // namespace kpreset
