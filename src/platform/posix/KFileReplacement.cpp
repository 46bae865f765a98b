// Write-beside-and-rename replacement of a file, through the target folder's descriptor.
#include "platform/posix/KFileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "platform/posix/KAttributeCopy.h"
#include "platform/posix/KNewFileNames.h"
#include "ruvofoundation/KStrings.h"

namespace Kestrune {

namespace {

constexpr mode_t kPrivateMode = 0600;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any file the host creates

// The process's umask, read without changing it (umask() can only be read by setting it, which races
// with other threads creating files).
mode_t CurrentUmask() {
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[128];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status) != nullptr)
      found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(status);
    if (found) return static_cast<mode_t>(mask);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

int WriteAll(int fd, const unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size < SSIZE_MAX ? size : SSIZE_MAX);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? errno : EIO;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace

KFileReplacement::KFileReplacement(const char16_t* path, KNewFile form) {
  std::string native;
  if (path == nullptr || Kestrune::Failed(ruvo::KUTF16ToUTF8(path, native))) {
    Fail(path == nullptr ? ENOENT : EILSEQ);
    return;
  }
  Open(KTargetFolder(native), form);
}

KFileReplacement::KFileReplacement(const std::string& path, KNewFile form) {
  Open(KTargetFolder(path), form);
}

KFileReplacement::KFileReplacement(KTargetFolder target, KNewFile form) { Open(std::move(target), form); }

KFileReplacement::~KFileReplacement() { Discard(); }

void KFileReplacement::Open(KTargetFolder target, KNewFile form) {
  m_target = std::move(target);
  if (m_target.error != 0) return Fail(m_target.error);
  if (!OpenTarget()) return;
  RemoveDeadNewFiles(m_target.folder.Get(), m_target.name);
  if (form == KNewFile::kUnnamedWherePossible && OpenUnnamed()) return;
  if (!Failed()) OpenNamed();
}

// The replaced file is read through a descriptor of its own, so that the mode, owner and attributes the
// new file gets are those of the very file checked.
bool KFileReplacement::OpenTarget() {
  const int folder = m_target.folder.Get();
  const char* name = m_target.name.c_str();
  struct stat info;
  if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return true;
    Fail(errno);
    return false;
  }
  // Renaming over a file we may not write would get round its protection; anything but a regular
  // file (a folder, a device, a link swapped in since the walk) is not a file to replace.
  if (S_ISDIR(info.st_mode))
    Fail(EISDIR);
  else if (S_ISLNK(info.st_mode))
    Fail(ELOOP);
  else if (!S_ISREG(info.st_mode))
    Fail(EINVAL);
  else if (::faccessat(folder, name, W_OK, AT_EACCESS) != 0)
    Fail(errno);
  if (Failed()) return false;
  // Not blocking: a FIFO swapped in since would hold the open up. A file we may write but not read is
  // opened for writing, which changes nothing in it.
  constexpr int kCommon = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  KDescriptor old(::openat(folder, name, O_RDONLY | kCommon));
  if (!old.Valid() && errno == EACCES) old.Reset(::openat(folder, name, O_WRONLY | kCommon));
  if (!old.Valid() || ::fstat(old.Get(), &info) != 0) {
    Fail(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    Fail(EINVAL);
    return false;
  }
  m_old = std::move(old);
  m_finalMode = static_cast<int>(info.st_mode & 07777);
  m_owner = info.st_uid;
  m_group = info.st_gid;
  m_links = info.st_nlink;
  m_targetExisted = true;
  return true;
}

void KFileReplacement::FailToCreate(int error) {
  // The folder, not the file, decides whether a new file may be made beside it.
  m_folderRefused = error == EACCES || error == EPERM || error == EROFS;
  Fail(error);
}

// The unnamed form is created with the usual mode so that the mode a new target gets (umask, default
// ACLs) can be read off it, and made private before a byte is written; nobody can open it meanwhile.
bool KFileReplacement::OpenUnnamed() {
  KDescriptor file(::openat(m_target.folder.Get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, kNewFileMode));
  if (!file.Valid()) {
    // Only a file system without unnamed files sends us to the named form; other errors are final.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) FailToCreate(errno);
    return false;
  }
  // Giving it a name needs /proc, or the right the superuser has to link a descriptor.
  const std::string procName = "/proc/self/fd/" + std::to_string(file.Get());
  if (::geteuid() != 0 && ::access(procName.c_str(), F_OK) != 0) return false;
  struct stat info;
  if (!LockNewFile(file.Get()) || ::fstat(file.Get(), &info) != 0 ||
      ::fchmod(file.Get(), kPrivateMode) != 0) {
    Fail(errno);
    return false;
  }
  if (!m_targetExisted) m_finalMode = static_cast<int>(info.st_mode & 07777);
  m_file = std::move(file);
  return true;
}

bool KFileReplacement::OpenNamed() {
  const int error = CreateNamedNewFile(m_target.folder.Get(), m_target.name, m_file, m_temporary);
  if (error != 0) {
    FailToCreate(error);
    return false;
  }
  if (!m_targetExisted) m_finalMode = static_cast<int>(kNewFileMode & ~CurrentUmask());
  return true;
}

void KFileReplacement::Write(const void* data, std::size_t size) {
  if (Failed() || size == 0) return;
  if (const int error = WriteAll(m_file.Get(), static_cast<const unsigned char*>(data), size)) Fail(error);
}

// Gives the unnamed file a name: the target's own when there was none (a link never replaces, so a file
// that appeared meanwhile is not overwritten by it), else a named new file renamed over the target.
bool KFileReplacement::LinkInPlace() {
  const int folder = m_target.folder.Get();
  if (!m_targetExisted) {
    int error = 0;
    if (::linkat(m_file.Get(), "", folder, m_target.name.c_str(), AT_EMPTY_PATH) != 0) {
      const std::string procName = "/proc/self/fd/" + std::to_string(m_file.Get());
      error = ::linkat(AT_FDCWD, procName.c_str(), folder, m_target.name.c_str(), AT_SYMLINK_FOLLOW) == 0
                  ? 0
                  : errno;
    }
    if (error == 0) return true;
    if (error != EEXIST) {
      Fail(error);
      return false;
    }
  }
  if (const int error = NameUnnamedNewFile(folder, m_target.name, m_file.Get(), m_temporary)) {
    Fail(error);
    return false;
  }
  return RenameInPlace();
}

bool KFileReplacement::RenameInPlace() {
  const int folder = m_target.folder.Get();
  if (::renameat(folder, m_temporary.c_str(), folder, m_target.name.c_str()) != 0) {
    Fail(errno);
    return false;
  }
  m_temporary.clear();
  return true;
}

// The replaced file's owner, mode and attributes, then the bytes on disk: otherwise a crash right after
// the rename could leave an empty target.
void KFileReplacement::Finish() {
  const int fd = m_file.Get();
  // A file replaced by another user (the superuser saving a user's preset) stays that user's; where this
  // process may not give it away the new file is its own, as any file it creates. Ownership goes first,
  // as changing it clears set-id bits.
  if (m_targetExisted && (m_owner != ::geteuid() || m_group != ::getegid()))
    (void)::fchown(fd, m_owner, m_group);
  if (::fchmod(fd, static_cast<mode_t>(m_finalMode)) != 0) return Fail(errno);
  // The access list comes last, as the mode sets its mask; a new file that cannot grant what the old one
  // did, and no more, does not take its place.
  if (m_targetExisted)
    if (const int error = CopyExtendedAttributes(m_old.Get(), fd)) return Fail(error);
  if (::fsync(fd) != 0) Fail(errno);
}

KResult KFileReplacement::Commit() {
  if (!Failed()) Finish();
  if (!Failed()) m_temporary.empty() ? LinkInPlace() : RenameInPlace();
  if (!Failed()) {
    // The new name is on disk only once the folder is; a save reported done survives a power cut. A
    // folder this process may not read cannot be synced on its own: its whole file system is.
    if (!m_target.readable && ::syncfs(m_file.Get()) != 0) Fail(errno);
    // Close errors (a full disk on some file systems) count too.
    if (::close(m_file.Release()) != 0 && errno != EINTR) Fail(errno);
    if (m_target.readable && ::fsync(m_target.folder.Get()) != 0) Fail(errno);
  }
  if (Failed()) {
    Discard();
    return ErrorFailure;
  }
  return ResultOk;
}

void KFileReplacement::Discard() noexcept {
  // Removed while its lock is still held: once released, the name may be another save's.
  if (!m_temporary.empty()) {
    ::unlinkat(m_target.folder.Get(), m_temporary.c_str(), 0);
    m_temporary.clear();
  }
  m_file.Reset();
  m_old.Reset();
}

}  // namespace Kestrune
