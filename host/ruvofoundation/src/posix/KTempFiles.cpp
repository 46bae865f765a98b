// The current user's private temporary folder and unique temporary files in it. Everything made there is
// made through the checked folder's descriptor, never by a path that could have been swapped since.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "KFiles.h"
#include "KNativeText.h"
#include "KRandomName.h"

namespace ruvo {

namespace {

constexpr mode_t kPrivateMode = 0700;
constexpr char kTempFilePrefix[] = "ktmp-";
constexpr int kNameAttempts = 64;
constexpr int kMaxTreeDepth = 8;

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(m_fd, other.m_fd);
    return *this;
  }
  int Get() const { return m_fd; }
  bool Valid() const { return m_fd >= 0; }

 private:
  int m_fd;
};

using FileId = std::pair<dev_t, ino_t>;

FileId IdOf(const struct stat& info) { return {info.st_dev, info.st_ino}; }

// Calls `visit(name)` for each entry of the folder open as `folder`.
template <class Visit>
void ForEachEntry(int folder, Visit&& visit) {
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* entries = ::fdopendir(listing);
  if (entries == nullptr) {
    ::close(listing);
    return;
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(entries))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.push_back(entry->d_name);
  ::closedir(entries);
  for (const std::string& name : names) visit(name);
}

// Removes the folder `name` of `parent` with everything in it, through descriptors only.
void RemoveTree(int parent, const std::string& name, int depth) {
  Descriptor folder(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder.Valid() || depth > kMaxTreeDepth) return;
  ForEachEntry(folder.Get(), [&](const std::string& entry) {
    struct stat info;
    if (::fstatat(folder.Get(), entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (S_ISDIR(info.st_mode))
      RemoveTree(folder.Get(), entry, depth + 1);
    else
      ::unlinkat(folder.Get(), entry.c_str(), 0);
  });
  ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

// A folder in which others may create, rename or remove entries lets them swap what a path names, so
// neither it nor anything under it is handed out by path: each folder from the root down must belong to
// the superuser or this user and be writable by no one else unless it is sticky (as /tmp is).
bool IsTrustedFolder(const struct stat& info) {
  return S_ISDIR(info.st_mode) && (info.st_uid == 0 || info.st_uid == ::geteuid()) &&
         ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (info.st_mode & S_ISVTX) != 0);
}

enum class BaseState { kMissing, kUntrusted, kTrusted };

// The base folder, open, with its path free of links ("" for the root), when it and every folder above
// it can be trusted.
BaseState OpenTrustedBase(const std::string& base, Descriptor& folder, std::string& path) {
  char* real = ::realpath(base.empty() ? "/" : base.c_str(), nullptr);
  if (real == nullptr) return BaseState::kMissing;
  path = real;
  std::free(real);
  if (path == "/") path.clear();
  struct stat info;
  for (std::size_t end = 0; end != std::string::npos;) {
    end = path.find('/', end + 1);
    const std::string prefix = end == std::string::npos ? path : path.substr(0, end);
    if (::lstat(prefix.empty() ? "/" : prefix.c_str(), &info) != 0 || !IsTrustedFolder(info))
      return BaseState::kUntrusted;
  }
  folder =
      Descriptor(::open(path.empty() ? "/" : path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat opened;
  const bool same = folder.Valid() && ::fstat(folder.Get(), &opened) == 0 && IdOf(opened) == IdOf(info);
  return same ? BaseState::kTrusted : BaseState::kUntrusted;
}

// Opens `name` in `base` when it is a real folder of this user that nobody else may write; wider read or
// search bits only let others look, and are taken back.
Descriptor OpenPrivateFolder(int base, const std::string& name) {
  Descriptor folder(::openat(base, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info;
  if (!folder.Valid() || ::fstat(folder.Get(), &info) != 0 || !S_ISDIR(info.st_mode) ||
      info.st_uid != ::geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return Descriptor();
  if ((info.st_mode & 07777) != kPrivateMode && ::fchmod(folder.Get(), kPrivateMode) != 0)
    return Descriptor();
  return folder;
}

// A fallback folder this process made; it goes when the process ends.
struct OwnFolder {
  Descriptor base;
  std::string basePath;
  std::string name;
  FileId id;
};

struct ProcessState {
  std::mutex lock;
  std::vector<OwnFolder> ownFolders;
  bool exitHandler = false;
};

ProcessState& State() {
  static ProcessState* state = new ProcessState;  // outlives every static destructor and exit handler
  return *state;
}

void RemoveOwnFolders() {
  ProcessState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  for (const OwnFolder& own : state.ownFolders) {
    struct stat info;
    if (::fstatat(own.base.Get(), own.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && IdOf(info) == own.id)
      RemoveTree(own.base.Get(), own.name, 0);
  }
  state.ownFolders.clear();
}

// When the shared name is taken by something we must not use (anyone can create it first), this process
// makes a folder of its own and keeps using it, so that temporary files and the files written beside
// them stay in one folder; it is removed at exit (a killed process leaves it, as any temporary file).
Descriptor OwnFallbackFolder(ProcessState& state, const Descriptor& base, const std::string& basePath,
                             const std::string& sharedName, std::string& name) {
  for (const OwnFolder& own : state.ownFolders) {
    if (own.basePath != basePath) continue;
    Descriptor folder = OpenPrivateFolder(own.base.Get(), own.name);
    struct stat info;
    if (folder.Valid() && ::fstat(folder.Get(), &info) == 0 && IdOf(info) == own.id) {
      name = own.name;
      return folder;
    }
  }
  const std::string prefix = sharedName + "-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = prefix + RandomNamePart();
    if (::mkdirat(base.Get(), name.c_str(), kPrivateMode) == 0) break;
    if (errno != EEXIST) return Descriptor();
    name.clear();
  }
  if (name.empty()) return Descriptor();
  Descriptor folder = OpenPrivateFolder(base.Get(), name);
  struct stat info;
  if (!folder.Valid() || ::fstat(folder.Get(), &info) != 0) return Descriptor();
  Descriptor kept(::fcntl(base.Get(), F_DUPFD_CLOEXEC, 0));
  state.ownFolders.push_back({std::move(kept), basePath, name, IdOf(info)});
  if (!state.exitHandler) state.exitHandler = std::atexit(RemoveOwnFolders) == 0;
  return folder;
}

// TMPDIR when it is an absolute path, else /tmp; without trailing separators ("" for the root).
std::string TempBase() {
  const char* env = ::secure_getenv("TMPDIR");
  std::string base = (env != nullptr && env[0] == '/') ? env : "/tmp";
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

struct TempFolder {
  Descriptor folder;
  std::string path;  // with the trailing separator
};

// The private folder, open.
bool OpenTempFolder(TempFolder& out) {
  Descriptor base;
  std::string basePath;
  // A base others could swap things in gives way to /tmp, as a relative TMPDIR does; one that does not
  // exist gives no folder at all.
  BaseState state = OpenTrustedBase(TempBase(), base, basePath);
  if (state == BaseState::kUntrusted) state = OpenTrustedBase("/tmp", base, basePath);
  if (state != BaseState::kTrusted) return false;
  const std::string sharedName = "kestrune-" + std::to_string(::geteuid());
  ProcessState& process = State();
  std::lock_guard<std::mutex> hold(process.lock);
  std::string name = sharedName;
  if (::mkdirat(base.Get(), name.c_str(), kPrivateMode) != 0 && errno != EEXIST) return false;
  Descriptor folder = OpenPrivateFolder(base.Get(), name);
  if (!folder.Valid()) folder = OwnFallbackFolder(process, base, basePath, sharedName, name);
  if (!folder.Valid()) return false;
  out.path = basePath + "/" + name + "/";
  out.folder = std::move(folder);
  return true;
}

}  // namespace

mirel::KWString RuvoGetTempFolder() {
  TempFolder temp;
  mirel::KWString out;
  if (!OpenTempFolder(temp) || !NativeToUTF16(temp.path, out)) return {};
  return out;
}

mirel::KWString RuvoGetTempFileName() {
  TempFolder temp;
  mirel::KWString folder;
  if (!OpenTempFolder(temp) || !NativeToUTF16(temp.path, folder)) return {};
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    // Both forms of the name are built before the file exists, so nothing can fail after it is made.
    const std::string name = kTempFilePrefix + RandomNamePart();
    mirel::KWString wide = folder;
    for (const char c : name) wide += static_cast<char16_t>(c);
    const int fd =
        ::openat(temp.folder.Get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return wide;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

}  // namespace ruvo
