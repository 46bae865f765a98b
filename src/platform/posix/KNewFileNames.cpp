// A fixed set of names per target, each file held alive by its writer's lock.
#include "platform/posix/KNewFileNames.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Kestrune {

namespace {

constexpr mode_t kPrivateMode = 0600;
// A name that turns over between being opened and being locked (another save took, used or removed
// it) is tried again; more turns than this mean it is in constant use and the next name is tried.
constexpr int kTurnsPerName = 4;

enum class NameState { kFree, kHeld, kRemoved };

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `name` in `folder` still names the file open as `file`.
bool StillNamed(int folder, const std::string& name, int file) {
  struct stat named, opened;
  return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(file, &opened) == 0 &&
         SameFile(named, opened);
}

// Removes the file under `name` when it is a dead save's: a regular file of this user whose lock can be
// taken. Anything else under the name (a live save, another user's file, a link, a FIFO) is left alone.
NameState RemoveIfDead(int folder, const std::string& name) {
  // Not blocking: a FIFO planted under the name would otherwise hold the open up.
  KDescriptor file(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.Valid()) return errno == ENOENT ? NameState::kFree : NameState::kHeld;
  struct stat info;
  if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
    return NameState::kHeld;
  if (!LockNewFile(file.Get())) return NameState::kHeld;
  // Between the open and the lock the file may have been committed or removed, and the name given to
  // another save's file: only the file the lock is held on is removed.
  if (!StillNamed(folder, name, file.Get())) return NameState::kFree;
  return ::unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT ? NameState::kRemoved : NameState::kHeld;
}

// Tries the names of `target` in turn with `take`, which gives 0 when the name is now the caller's,
// EEXIST when something is under it, or another error that ends the search.
template <class Take>
int TakeAName(int folder, const std::string& target, std::string& name, Take&& take) {
  for (int index = 0; index < kNewFileNames; ++index) {
    std::string candidate = NewFileName(target, index);
    for (int turn = 0; turn < kTurnsPerName; ++turn) {
      const int error = take(candidate);
      if (error == 0) {
        name.swap(candidate);  // nothing that can fail once the file has the name
        return 0;
      }
      if (error != EEXIST && error != EAGAIN) return error;
      if (error == EEXIST && RemoveIfDead(folder, candidate) == NameState::kHeld) break;
    }
  }
  return EBUSY;
}

}  // namespace

bool LockNewFile(int file) {
  int result;
  do {
    result = ::flock(file, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

int CreateNamedNewFile(int folder, const std::string& target, KDescriptor& file, std::string& name) {
  return TakeAName(folder, target, name, [&](const std::string& candidate) {
    KDescriptor created(::openat(folder, candidate.c_str(),
                                 O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateMode));
    if (!created.Valid()) return errno;
    // Between creating and locking it, another save may take the new file for a dead one's and remove
    // it (it holds the lock while it does); then the name is tried again.
    if (!LockNewFile(created.Get()) || !StillNamed(folder, candidate, created.Get())) return EAGAIN;
    file = std::move(created);
    return 0;
  });
}

int NameUnnamedNewFile(int folder, const std::string& target, int file, std::string& name) {
  return TakeAName(folder, target, name, [&](const std::string& candidate) {
    if (::linkat(file, "", folder, candidate.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno == EEXIST) return EEXIST;
    const std::string procName = "/proc/self/fd/" + std::to_string(file);
    return ::linkat(AT_FDCWD, procName.c_str(), folder, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0
                                                                                                   : errno;
  });
}

void RemoveDeadNewFiles(int folder, const std::string& target) {
  for (int index = 0; index < kNewFileNames; ++index) RemoveIfDead(folder, NewFileName(target, index));
}

}  // namespace Kestrune
