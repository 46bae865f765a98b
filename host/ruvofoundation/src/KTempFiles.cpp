// The current user's private temporary folder and unique temporary files in it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "KFiles.h"
#include "KNativeText.h"

namespace ruvo {

namespace {

constexpr mode_t kPrivateMode = 0700;
constexpr char kTempFilePattern[] = "ktmp-XXXXXX";
constexpr std::size_t kRandomPartLength = 6;

// TMPDIR when it is an absolute path, else /tmp; without trailing separators ("" for the root).
std::string TempBase() {
  const char* env = ::secure_getenv("TMPDIR");
  std::string base = (env != nullptr && env[0] == '/') ? env : "/tmp";
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

// Checks the folder through a descriptor, so a symlink is never followed and the object checked is the
// object changed. Write access for others means entries of theirs may already sit inside: refused.
// Wider read or search bits only let others look, and are taken back.
bool IsPrivateFolder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  bool ok = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
            (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  if (ok && (info.st_mode & 07777) != kPrivateMode) ok = ::fchmod(fd, kPrivateMode) == 0;
  ::close(fd);
  return ok;
}

bool EnsurePrivateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), kPrivateMode) != 0 && errno != EEXIST) return false;
  return IsPrivateFolder(path);
}

struct ProcessFolderCache {
  std::mutex lock;
  std::string base;
  std::string path;
};

// When the shared name is taken by something we must not use (anyone can create it first), this
// process makes a folder with a random name instead and keeps using it, so that temporary files and the
// files written beside them stay in one folder.
std::string ProcessFolder(const std::string& base, const std::string& sharedPath) {
  static ProcessFolderCache cache;
  std::lock_guard<std::mutex> hold(cache.lock);
  if (cache.base == base && !cache.path.empty() && IsPrivateFolder(cache.path)) return cache.path;
  std::string path = sharedPath + "-XXXXXX";
  if (::mkdtemp(path.data()) == nullptr || !IsPrivateFolder(path)) return {};
  cache.base = base;
  cache.path = path;
  return path;
}

}  // namespace

mirel::KWString RuvoGetTempFolder() {
  const std::string base = TempBase();
  const std::string sharedPath = base + "/kestrune-" + std::to_string(::geteuid());
  mirel::KWString checked;
  if (!NativeToUTF16(sharedPath, checked)) return {};
  const std::string folder = EnsurePrivateFolder(sharedPath) ? sharedPath : ProcessFolder(base, sharedPath);
  mirel::KWString out;
  if (folder.empty() || !NativeToUTF16(folder + "/", out)) return {};
  return out;
}

mirel::KWString RuvoGetTempFileName() {
  const mirel::KWString folder = RuvoGetTempFolder();
  if (folder.empty()) return {};
  // Both forms of the name are built before the file exists, so nothing can fail after it is made.
  std::string native = KNativePath(folder.c_str()) + kTempFilePattern;
  mirel::KWString name = folder;
  for (const char* p = kTempFilePattern; *p != '\0'; ++p) name += static_cast<char16_t>(*p);
  const int fd = ::mkostemp(native.data(), O_CLOEXEC);  // O_CREAT | O_EXCL, mode 0600
  if (fd < 0) return {};
  ::close(fd);
  for (std::size_t i = 1; i <= kRandomPartLength; ++i)
    name[name.size() - i] = static_cast<char16_t>(static_cast<unsigned char>(native[native.size() - i]));
  return name;
}

}  // namespace ruvo
