// kpreset's inputs and outputs by their UTF-16 paths: a file is read whole and replaced whole, a pipe or
// device (NUL, CON, \\.\pipe\...) read and written as it is.
#include <cerrno>

#include "platform/KFileIO.h"
#include "platform/KFileKind.h"
#include "platform/KFileLock.h"
#include "platform/KFileReplacement.h"

namespace Kestrune {

KFileKind KKindOfTarget(const std::string& path, int* error) {
  const KFileKind kind = KKindOfFile(path);
  if (kind == KFileKind::kMissing && error != nullptr) *error = ENOENT;
  return kind;
}

bool KIsStreamPath(const std::string& path) {
  const KFileKind kind = KKindOfFile(path);
  return kind == KFileKind::kPipe || kind == KFileKind::kCharacter;
}

int KReadInput(const std::string& path, std::string& bytes, std::uint64_t limit, KPathReport& report) {
  int error = 0;
  const KFileKind kind = KKindOfFile(path, &error);
  if (kind == KFileKind::kMissing) return error;
  if (kind == KFileKind::kFolder) {
    report.kind = kind;
    return EISDIR;
  }
  return KReadFile(path, bytes, limit);
}

int KWriteOutput(const std::string& path, const std::string& bytes, KPathReport& report) {
  switch (KKindOfFile(path)) {
    case KFileKind::kFolder:
      report.kind = KFileKind::kFolder;
      return EISDIR;
    case KFileKind::kPipe:
    case KFileKind::kCharacter:
      return KWriteToDevice(path, bytes);
    default:
      break;
  }
  // Waits for an edit of the same file by another kpreset (or host) to end, so neither undoes the other.
  const KFileLock lock(path);
  if (!lock.Held() && lock.Error() != ENOENT) return lock.Error();
  return KReplaceOutput(path, bytes, report);
}

int KReplaceOutput(const std::string& path, const std::string& bytes, KPathReport&) {
  return KReplaceFile(path, bytes.data(), bytes.size());
}

}  // namespace Kestrune
