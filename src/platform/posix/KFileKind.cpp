// File kinds from stat().
#include "platform/KFileKind.h"

#include <sys/stat.h>

#include <cerrno>

#include "ruvofoundation/KFiles.h"

namespace Kestrune {

// Sorts a path into a file kind by what it leads to: stat follows links, so a link gets its
// target's kind and a dangling one is missing. The UTF-16 form converts and calls the 8-bit one.
KFileKind KKindOfFile(const std::string& path, int* error) {
  struct stat info;
  if (path.empty() || ::stat(path.c_str(), &info) != 0) {
    // Written only for kMissing; EACCES here means the path could not be looked up.
    if (error != nullptr) *error = path.empty() ? ENOENT : errno;
    return KFileKind::kMissing;
  }
  if (S_ISREG(info.st_mode)) return KFileKind::kRegular;
  if (S_ISDIR(info.st_mode)) return KFileKind::kFolder;
  if (S_ISFIFO(info.st_mode)) return KFileKind::kPipe;
  if (S_ISCHR(info.st_mode)) return KFileKind::kCharacter;
  if (S_ISBLK(info.st_mode)) return KFileKind::kBlock;
  if (S_ISSOCK(info.st_mode)) return KFileKind::kSocket;
  return KFileKind::kOther;
}

KFileKind KKindOfFile(const char16_t* path, int* error) {
  // A path without a UTF-8 form (a lone surrogate) names nothing.
  return KKindOfFile(path != nullptr ? ruvo::KNativePath(path) : std::string(), error);
}

}  // namespace Kestrune
