// Opening a walked path's FIFO or device through the folder's descriptor.
#include "platform/posix/KStreamTarget.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace Kestrune {

namespace {

bool IsStream(mode_t mode) { return S_ISFIFO(mode) || S_ISCHR(mode); }

bool MayWriteTo(const KTargetFolder& where, const struct stat& info) {
  return !S_ISFIFO(info.st_mode) || KSharedFolderTrusts(where.folder.Get(), info);
}

}  // namespace

KTargetKind KindOf(const KTargetFolder& where) {
  struct stat info;
  if (where.error != 0) return KTargetKind::kUnknown;
  if (::fstatat(where.folder.Get(), where.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? KTargetKind::kMissing : KTargetKind::kUnknown;
  if (S_ISREG(info.st_mode)) return KTargetKind::kFile;
  if (IsStream(info.st_mode)) return KTargetKind::kStream;
  if (S_ISDIR(info.st_mode)) return KTargetKind::kFolder;
  if (S_ISSOCK(info.st_mode)) return KTargetKind::kSocket;
  if (S_ISBLK(info.st_mode)) return KTargetKind::kBlockDevice;
  return KTargetKind::kOther;  // a link swapped in since the walk
}

int OpenStreamTarget(const KTargetFolder& where, KDescriptor& stream) {
  if (where.error != 0) return where.error;
  // A FIFO another user planted is refused before the open, which would wait for the planter to read,
  // and again by what was opened, in case the name was swapped between the look and the open.
  struct stat planted;
  if (::fstatat(where.folder.Get(), where.name.c_str(), &planted, AT_SYMLINK_NOFOLLOW) == 0 &&
      !MayWriteTo(where, planted))
    return EPERM;
  KDescriptor opened;
  do {
    opened.Reset(
        ::openat(where.folder.Get(), where.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  } while (!opened.Valid() && errno == EINTR);
  if (!opened.Valid()) return errno;
  // The name may have been swapped for a regular file since it was looked at; opening that for writing
  // without truncating changed nothing, and nothing is written to it.
  struct stat info;
  if (::fstat(opened.Get(), &info) != 0) return errno;
  if (!IsStream(info.st_mode)) return EINVAL;
  if (!MayWriteTo(where, info)) return EPERM;
  stream = std::move(opened);
  return 0;
}

int OpenToRead(const KTargetFolder& where, KDescriptor& file) {
  if (where.error != 0) return where.error;
  do {
    file.Reset(
        ::openat(where.folder.Get(), where.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  } while (!file.Valid() && errno == EINTR);
  return file.Valid() ? 0 : errno;
}

}  // namespace Kestrune
