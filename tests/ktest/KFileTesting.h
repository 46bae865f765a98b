// File-system conditions for the tests: folders of their own, full disks, private temporary folders.
#pragma once

#if !defined(_WIN32)
#include <sys/resource.h>
#endif

#include <string>
#include <vector>

namespace ktest {

/// A folder of its own for one test, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return m_path; }
  /// Full path of a file inside the folder.
  std::string File(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

#if !defined(_WIN32)
/// While it lives, files this process writes may not grow beyond `bytes` (a write past it fails with
/// EFBIG instead of raising SIGXFSZ): a disk that fills up part-way through a save.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit m_previous{};
  void (*m_previousHandler)(int) = nullptr;
};
#endif

/// Lets other users pass through `folder` without listing or writing it (0711; nothing on Windows, where
/// the temporary folder is the user's own).
void LetOthersPassThrough(const std::string& folder);

/// While it lives, TMPDIR (TMP and TEMP on Windows) names `folder`, so the foundation library's temporary
/// folder is one the test owns alone and can list.
class TempFolderOverride {
 public:
  explicit TempFolderOverride(const std::string& folder);
  ~TempFolderOverride();
  TempFolderOverride(const TempFolderOverride&) = delete;
  TempFolderOverride& operator=(const TempFolderOverride&) = delete;

 private:
  std::string m_previous;
  bool m_hadPrevious = false;
};

/// Makes folders of 200-byte names one inside another under `base` until the path is longer than
/// `length`, each through its parent's descriptor (mkdir takes no path that long), and gives the path.
/// RemoveTree takes it away again. Empty when a folder cannot be made.
std::string MakeDeepFolder(const std::string& base, std::size_t length);

/// Removes `path` with everything under it, however deep.
void RemoveTree(const std::string& path);

/// Names of the entries of a folder, sorted, recursing into sub-folders ("sub/name").
std::vector<std::string> FolderEntries(const std::string& folder);

/// Permission bits of a file (07777), or -1 when it cannot be read.
int PermissionBits(const std::string& path);

}  // namespace ktest
