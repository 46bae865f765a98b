// Write-beside-and-rename replacement of a file.
#include "support/KFileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>

#include "KFiles.h"

namespace Kestrune {

namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any file the host creates
constexpr int kNameAttempts = 32;
constexpr int kRandomLength = 10;

// The file a symlink points to, so that saving through a link updates the linked file as writing
// through it would; any other path as it is.
std::string ResolveLink(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string resolved(real);
  std::free(real);
  return resolved;
}

// A name for the new file in the target's folder: a rename only replaces atomically within one file
// system. Short, so that a long target name cannot make it too long.
std::string NameBeside(const std::string& target) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof(kLetters)) - 2);
  const std::size_t slash = target.rfind('/');
  std::string name = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  name += ".kpreset-";
  for (int i = 0; i < kRandomLength; ++i) name += kLetters[pick(random)];
  return name + ".tmp";
}

}  // namespace

KFileReplacement::KFileReplacement(const char16_t* path) {
  m_failed = true;
  const std::string native = ruvo::KNativePath(path);
  if (native.empty()) return;
  m_target = ResolveLink(native);
  struct stat info;
  if (::stat(m_target.c_str(), &info) == 0) {
    // Renaming over a file we may not write would get round its protection; anything but a regular
    // file (a folder, a device) is not a preset to replace.
    if (!S_ISREG(info.st_mode) || ::access(m_target.c_str(), W_OK) != 0) return;
    m_mode = static_cast<int>(info.st_mode & 07777);
  } else if (errno != ENOENT) {
    return;
  }
  int fd = -1;
  for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
    // The name is held before the file exists: nothing that can throw comes between making the file and
    // being able to remove it.
    m_temporary = NameBeside(m_target);
    fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
    if (fd < 0) {
      const int error = errno;
      m_temporary.clear();
      if (error != EEXIST) return;
    }
  }
  if (fd < 0) return;
  m_file = ::fdopen(fd, "wb");
  if (m_file == nullptr) {
    ::close(fd);
    Discard();
    return;
  }
  m_failed = false;
}

KFileReplacement::~KFileReplacement() { Discard(); }

void KFileReplacement::Write(const void* data, std::size_t size) {
  if (m_failed || size == 0) return;
  if (std::fwrite(data, 1, size, m_file) != size) m_failed = true;
}

KResult KFileReplacement::Commit() {
  bool ok = !m_failed && m_file != nullptr;
  if (ok) {
    const int fd = ::fileno(m_file);
    // On disk before the rename: otherwise a crash right after it could leave an empty target.
    ok = std::fflush(m_file) == 0 && ::fsync(fd) == 0 &&
         (m_mode < 0 || ::fchmod(fd, static_cast<mode_t>(m_mode)) == 0);
    ok = std::fclose(m_file) == 0 && ok;  // close errors (a full disk on some file systems) count too
    m_file = nullptr;
  }
  ok = ok && std::rename(m_temporary.c_str(), m_target.c_str()) == 0;
  if (!ok) {
    m_failed = true;
    Discard();
    return ErrorFailure;
  }
  m_temporary.clear();
  return ResultOk;
}

void KFileReplacement::Discard() noexcept {
  if (m_file != nullptr) {
    std::fclose(m_file);
    m_file = nullptr;
  }
  if (!m_temporary.empty()) {
    ::unlink(m_temporary.c_str());
    m_temporary.clear();
  }
}

}  // namespace Kestrune
