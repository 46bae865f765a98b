// Write-beside-and-rename replacement of a file, through the target folder's descriptor.
#include "platform/posix/KFileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>

#include "ruvofoundation/KStrings.h"

namespace Kestrune {

namespace {

constexpr mode_t kPrivateMode = 0600;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any file the host creates
constexpr int kNameAttempts = 32;
constexpr std::size_t kRandomLength = 6;
constexpr char kLeftoverPrefix[] = ".kpreset-";

constexpr int kWriteFlags = O_WRONLY | O_CLOEXEC;

// The new files of one target share a prefix, so a later save of it finds what a killed one left and
// leaves the files of other targets to their own saves. The hash only keeps the name short.
std::string LeftoverPrefix(const std::string& targetName) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const unsigned char byte : targetName) hash = (hash ^ byte) * 16777619u;
  char text[16];
  std::snprintf(text, sizeof text, "%08" PRIx32 "-", hash);
  return kLeftoverPrefix + std::string(text);
}

std::string RandomPart() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
  std::string part;
  for (std::size_t i = 0; i < kRandomLength; ++i) part += kLetters[pick(random)];
  return part;
}

// The process that made a leftover named `prefix` + "<pid>-<random>", or 0 when `name` is not one.
pid_t LeftoverOwner(const char* name, const std::string& prefix) {
  if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) return 0;
  const char* p = name + prefix.size();
  long long pid = 0;
  const char* digits = p;
  while (*p >= '0' && *p <= '9' && p - digits < 10) pid = pid * 10 + (*p++ - '0');
  if (p == digits || *p++ != '-' || std::strlen(p) != kRandomLength) return 0;
  for (; *p != '\0'; ++p)
    if (!((*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9'))) return 0;
  return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

bool ProcessIsGone(pid_t pid) { return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH; }

// Removes the new files that processes no longer running left for this target: regular files of this
// user with exactly the name this code gives. A process still running may yet commit its own.
void RemoveLeftovers(int folder, const std::string& prefix) {
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* entries = ::fdopendir(listing);
  if (entries == nullptr) {
    ::close(listing);
    return;
  }
  while (const dirent* entry = ::readdir(entries)) {
    const pid_t owner = LeftoverOwner(entry->d_name, prefix);
    if (owner == 0 || !ProcessIsGone(owner)) continue;
    struct stat info;
    if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
        info.st_uid == ::geteuid())
      ::unlinkat(folder, entry->d_name, 0);
  }
  ::closedir(entries);
}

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
  Open(native, form);
}

KFileReplacement::KFileReplacement(const std::string& path, KNewFile form) { Open(path, form); }

KFileReplacement::~KFileReplacement() { Discard(); }

void KFileReplacement::Open(const std::string& path, KNewFile form) {
  m_target = KTargetFolder(path);
  if (m_target.error != 0) return Fail(m_target.error);
  const int folder = m_target.folder.Get();
  struct stat info;
  if (::fstatat(folder, m_target.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    // Renaming over a file we may not write would get round its protection; anything but a regular
    // file (a folder, a device, a link swapped in since the walk) is not a file to replace.
    if (S_ISDIR(info.st_mode)) return Fail(EISDIR);
    if (S_ISLNK(info.st_mode)) return Fail(ELOOP);
    if (!S_ISREG(info.st_mode)) return Fail(EINVAL);
    if (::faccessat(folder, m_target.name.c_str(), W_OK, AT_EACCESS) != 0) return Fail(errno);
    m_finalMode = static_cast<int>(info.st_mode & 07777);
    m_owner = info.st_uid;
    m_group = info.st_gid;
    m_targetExisted = true;
  } else if (errno != ENOENT) {
    return Fail(errno);
  }
  if (m_target.readable) RemoveLeftovers(folder, LeftoverPrefix(m_target.name));
  if (form == KNewFile::kUnnamedWherePossible && OpenUnnamed()) return;
  if (!Failed()) OpenNamed();
}

// The unnamed form is created with the usual mode so that the mode a new target gets (umask, default
// ACLs) can be read off it, and made private before a byte is written; nobody can open it meanwhile.
bool KFileReplacement::OpenUnnamed() {
  KDescriptor file(::openat(m_target.folder.Get(), ".", O_TMPFILE | kWriteFlags, kNewFileMode));
  if (!file.Valid()) {
    // Only a file system without unnamed files sends us to the named form; other errors are final.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) Fail(errno);
    return false;
  }
  // Giving it a name needs /proc, or the right the superuser has to link a descriptor.
  const std::string procName = "/proc/self/fd/" + std::to_string(file.Get());
  if (::geteuid() != 0 && ::access(procName.c_str(), F_OK) != 0) return false;
  struct stat info;
  if (::fstat(file.Get(), &info) != 0 || ::fchmod(file.Get(), kPrivateMode) != 0) {
    Fail(errno);
    return false;
  }
  if (!m_targetExisted) m_finalMode = static_cast<int>(info.st_mode & 07777);
  m_file = std::move(file);
  return true;
}

bool KFileReplacement::OpenNamed() {
  const std::string prefix = LeftoverPrefix(m_target.name) + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    // The name is held before the file exists: nothing that can throw comes between making the file
    // and being able to remove it.
    m_temporary = prefix + RandomPart();
    m_file.Reset(::openat(m_target.folder.Get(), m_temporary.c_str(),
                          O_CREAT | O_EXCL | O_NOFOLLOW | kWriteFlags, kPrivateMode));
    if (m_file.Valid()) break;
    const int error = errno;
    m_temporary.clear();
    if (error != EEXIST) {
      Fail(error);
      return false;
    }
  }
  if (!m_file.Valid()) {
    Fail(EEXIST);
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
  const auto link = [&](const std::string& name) {
    if (::linkat(m_file.Get(), "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    const std::string procName = "/proc/self/fd/" + std::to_string(m_file.Get());
    return ::linkat(AT_FDCWD, procName.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
  };
  if (!m_targetExisted) {
    const int error = link(m_target.name);
    if (error == 0) return true;
    if (error != EEXIST) {
      Fail(error);
      return false;
    }
  }
  const std::string prefix = LeftoverPrefix(m_target.name) + std::to_string(::getpid()) + "-";
  int error = EEXIST;
  for (int attempt = 0; attempt < kNameAttempts && error == EEXIST; ++attempt) {
    m_temporary = prefix + RandomPart();
    error = link(m_temporary);
  }
  if (error != 0) {
    m_temporary.clear();
    Fail(error);
    return false;
  }
  if (::renameat(folder, m_temporary.c_str(), folder, m_target.name.c_str()) != 0) {
    Fail(errno);
    return false;
  }
  m_temporary.clear();
  return true;
}

KResult KFileReplacement::Commit() {
  if (!Failed()) {
    const int fd = m_file.Get();
    // A file replaced by another user (the superuser saving a user's preset) stays that user's; where
    // this process may not give it away the new file is its own, as any file it creates. Ownership goes
    // first, as changing it clears set-id bits.
    if (m_targetExisted && (m_owner != ::geteuid() || m_group != ::getegid()))
      (void)::fchown(fd, m_owner, m_group);
    // On disk before the rename: otherwise a crash right after it could leave an empty target.
    if (::fsync(fd) != 0 || ::fchmod(fd, static_cast<mode_t>(m_finalMode)) != 0) Fail(errno);
  }
  if (!Failed()) {
    if (m_temporary.empty()) {
      LinkInPlace();
    } else if (::renameat(m_target.folder.Get(), m_temporary.c_str(), m_target.folder.Get(),
                          m_target.name.c_str()) == 0) {
      m_temporary.clear();
    } else {
      Fail(errno);
    }
  }
  if (!Failed()) {
    // Close errors (a full disk on some file systems) count too.
    if (::close(m_file.Release()) != 0 && errno != EINTR) Fail(errno);
    // The new name is on disk only once the folder is; a save reported done survives a power cut.
    if (m_target.readable && ::fsync(m_target.folder.Get()) != 0) Fail(errno);
  }
  if (Failed()) {
    Discard();
    return ErrorFailure;
  }
  return ResultOk;
}

void KFileReplacement::Discard() noexcept {
  m_file.Reset();
  if (!m_temporary.empty()) {
    ::unlinkat(m_target.folder.Get(), m_temporary.c_str(), 0);
    m_temporary.clear();
  }
}

int KReplaceFile(const std::string& path, const void* data, std::size_t size) {
  KFileReplacement file(path);
  file.Write(data, size);
  file.Commit();
  return file.Error();
}

}  // namespace Kestrune
