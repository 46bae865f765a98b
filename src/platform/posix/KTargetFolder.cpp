// Walking a path component by component, with the link rule of a protected-symlinks kernel.
#include "platform/posix/KTargetFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>

namespace Kestrune {

namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit: more is a loop
// O_PATH asks for no read permission on the folder itself, so one that may only be searched can
// still be walked through. O_DIRECTORY with O_NOFOLLOW makes the open fail on a link swapped in
// after the name was looked at.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Prepends the components of `path` to `parts`; empty components and "." are dropped.
void PrependComponents(const std::string& path, std::deque<std::string>& parts) {
  // Gathered apart and inserted in one go, to keep their order ahead of what is still to walk:
  // with "b" left, a link to "../c" gives "..", "c", "b".
  std::deque<std::string> mine;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    std::string part = path.substr(start, end - start);
    if (!part.empty() && part != ".") mine.push_back(std::move(part));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  parts.insert(parts.begin(), mine.begin(), mine.end());
}

int ReadLink(int folder, const std::string& name, std::string& target) {
  char buffer[PATH_MAX];
  const ssize_t length = ::readlinkat(folder, name.c_str(), buffer, sizeof buffer);
  if (length < 0) return errno;
  // readlinkat cuts a long target short without an error, so a full buffer may hold only part of
  // it.
  if (static_cast<std::size_t>(length) >= sizeof buffer) return ENAMETOOLONG;
  target.assign(buffer, static_cast<std::size_t>(length));
  return target.empty() ? ENOENT : 0;
}

int OpenRoot(bool absolute, KDescriptor& folder) {
  folder.Reset(::open(absolute ? "/" : ".", kFolderFlags));
  return folder.Valid() ? 0 : errno;
}

}  // namespace

bool KSharedFolderTrusts(int folder, const struct stat& entry) {
  struct stat info;
  // A folder that cannot be examined is not trusted. In a root-owned folder of mode 1777, a
  // process of user 1000 trusts entries of users 0 and 1000, but not of 1001.
  if (::fstat(folder, &info) != 0) return false;
  const bool shared = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
  return !shared || entry.st_uid == ::geteuid() || entry.st_uid == info.st_uid;
}

KTargetFolder::KTargetFolder(const std::string& path) {
  if (path.empty()) {
    error = ENOENT;
    return;
  }
  std::deque<std::string> parts;
  PrependComponents(path, parts);
  // A trailing separator names a folder, which is never a file to replace.
  bool namesFolder = path.back() == '/';
  error = OpenRoot(path.front() == '/', folder);
  int links = 0;
  while (error == 0) {
    // "/", "." and "a/.." run out of components without naming a file.
    if (parts.empty()) {
      error = EISDIR;
      break;
    }
    const std::string part = std::move(parts.front());
    parts.pop_front();
    const bool last = parts.empty();
    struct stat info;
    // ".." is never a link, so it is opened without a look; `info` is then unfilled and must not
    // be read.
    if (part != ".." && ::fstatat(folder.Get(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      error = errno;
      if (error == ENOENT && last && !namesFolder) {
        error = 0;
        name = part;
        break;
      }
      break;
    }
    if (part != ".." && S_ISLNK(info.st_mode)) {
      std::string target;
      if (++links > kMaxLinks) error = ELOOP;
      if (error == 0 && !KSharedFolderTrusts(folder.Get(), info)) {
        error = EACCES;
        linkRefused = true;
      }
      if (error == 0) error = ReadLink(folder.Get(), part, target);
      // A relative target needs no new start: `folder` is still the one that holds the link.
      if (error == 0 && target.front() == '/') error = OpenRoot(true, folder);
      if (error == 0) {
        // Only the last component's target can make the whole path name a folder; "dir/" behind a
        // middle link says nothing about the end.
        if (last) namesFolder = namesFolder || target.back() == '/';
        PrependComponents(target, parts);
      }
      continue;
    }
    if (last && part != "..") {
      // An existing "file/" gives ENOTDIR, a folder EISDIR with or without the separator.
      if (S_ISDIR(info.st_mode) || namesFolder) error = S_ISDIR(info.st_mode) ? EISDIR : ENOTDIR;
      name = part;
      break;
    }
    KDescriptor next(::openat(folder.Get(), part.c_str(), kFolderFlags));
    if (!next.Valid()) {
      error = errno;
      break;
    }
    folder = std::move(next);
  }
  if (error != 0) return;
  // Read access lets the folder be listed and synced; without it the save still works, unsynced.
  KDescriptor listing(::openat(folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (listing.Valid()) {
    folder = std::move(listing);
    readable = true;
  }
}

}  // namespace Kestrune
