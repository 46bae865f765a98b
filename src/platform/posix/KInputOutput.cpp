// kpreset's inputs and outputs through walked folders and descriptors, so that a pipe or a terminal is
// read and written like any file and no name is looked up twice.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/KFileIO.h"
#include "platform/KFileLock.h"
#include "platform/KFileReplacement.h"
#include "platform/posix/KReadDescriptor.h"
#include "platform/posix/KStreamTarget.h"

namespace Kestrune {

namespace {

int Refuse(KPathReport& report, KFileKind kind) {
  report.kind = kind;
  return kind == KFileKind::kFolder ? EISDIR : EINVAL;
}

// A pipe or device is opened through the walked folder, never by its name again: another user cannot
// swap the name for a link between the look and the open.
int WriteToStream(const KTargetFolder& where, const std::string& bytes, KPathReport& report) {
  KDescriptor stream;
  if (const int error = OpenStreamTarget(where, stream)) {
    report.streamChanged = error == ELOOP || error == EINVAL;
    report.pipeRefused = error == EPERM;
    return error;
  }
  if (const int error = KWriteToDescriptor(stream.Get(), bytes)) return error;
  return ::close(stream.Release()) != 0 && errno != EINTR ? errno : 0;
}

int Replace(KTargetFolder where, const std::string& bytes, KPathReport& report) {
  KFileReplacement file(std::move(where));
  file.Write(bytes.data(), bytes.size());
  if (file.Commit() != ResultOk) {
    report.folderRefused = file.FolderRefused();
    return file.Error();
  }
  report.replacedLinks = file.ReplacedLinks();
  return 0;
}

// One walk of the path for an output, with the library's link rule.
int Walk(const std::string& path, KTargetFolder& where, KPathReport& report) {
  where = KTargetFolder(path);
  if (where.error == EISDIR) return Refuse(report, KFileKind::kFolder);
  report.linkRefused = where.linkRefused;
  return where.error;
}

}  // namespace

int KReadStandardInput(std::string& bytes, std::uint64_t limit) {
  return KReadDescriptor(STDIN_FILENO, bytes, limit);
}

KFileKind KKindOfTarget(const std::string& path, int* error) {
  const KTargetFolder where(path);
  if (where.error == EISDIR) return KFileKind::kFolder;
  if (where.error != 0 || KindOf(where) == KTargetKind::kMissing) {
    if (error != nullptr) *error = where.error != 0 ? where.error : ENOENT;
    return KFileKind::kMissing;
  }
  switch (KindOf(where)) {
    case KTargetKind::kFile:
      return KFileKind::kRegular;
    case KTargetKind::kSocket:
      return KFileKind::kSocket;
    case KTargetKind::kBlockDevice:
      return KFileKind::kBlock;
    default:
      return KFileKind::kOther;  // a stream, or a folder swapped in since the walk: not searched
  }
}

bool KIsStreamPath(const std::string& path) {
  return KOwnDescriptor(path) >= 0 || KindOf(KTargetFolder(path)) == KTargetKind::kStream;
}

bool KRegularFileLargerThan(const std::string& path, std::uint64_t limit) {
  const KTargetFolder where(path);
  KDescriptor file;
  struct stat info {};
  return KindOf(where) == KTargetKind::kFile && OpenToRead(where, file) == 0 &&
         fstat(file.Get(), &info) == 0 && static_cast<std::uint64_t>(info.st_size) > limit;
}

int KReadInput(const std::string& path, std::string& bytes, std::uint64_t limit, KPathReport& report) {
  const int own = KOwnDescriptor(path);
  if (own >= 0) return KReadDescriptor(own, bytes, limit);
  const KTargetFolder where(path);
  if (where.error == EISDIR) return Refuse(report, KFileKind::kFolder);
  if (where.error != 0) return where.error;
  switch (KindOf(where)) {
    case KTargetKind::kMissing:
      return ENOENT;
    case KTargetKind::kFolder:
      return Refuse(report, KFileKind::kFolder);
    case KTargetKind::kSocket:
      return Refuse(report, KFileKind::kSocket);
    case KTargetKind::kBlockDevice:
      return Refuse(report, KFileKind::kBlock);
    default:
      break;
  }
  KDescriptor file;
  if (const int error = OpenToRead(where, file)) return error;
  return KReadDescriptor(file.Get(), bytes, limit);
}

int KWriteOutput(const std::string& path, const std::string& bytes, KPathReport& report) {
  const int own = KOwnDescriptor(path);
  if (own >= 0) return KWriteToDescriptor(own, bytes);
  KTargetFolder where;
  if (const int error = Walk(path, where, report)) return error;
  switch (KindOf(where)) {
    case KTargetKind::kStream:
      return WriteToStream(where, bytes, report);
    case KTargetKind::kSocket:
      return Refuse(report, KFileKind::kSocket);
    default:
      break;
  }
  // Waits for an edit of the same file by another kpreset (or host) to end, so neither undoes the other.
  const KFileLock lock(path);
  if (!lock.Held() && lock.Error() != ENOENT) return lock.Error();
  return Replace(std::move(where), bytes, report);
}

int KReplaceOutput(const std::string& path, const std::string& bytes, KPathReport& report) {
  KTargetFolder where;
  if (const int error = Walk(path, where, report)) return error;
  return Replace(std::move(where), bytes, report);
}

}  // namespace Kestrune
