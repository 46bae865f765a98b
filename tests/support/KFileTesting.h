// File-system conditions for the tests of saving and loading: full disks, private temporary folders.
#pragma once

#include <sys/resource.h>

#include <string>
#include <vector>

namespace ktest {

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

/// While it lives, TMPDIR names `folder`, so the foundation library's temporary folder is one the test
/// owns alone and can list.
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

/// Names of the entries of a folder, sorted, recursing into sub-folders ("sub/name").
std::vector<std::string> FolderEntries(const std::string& folder);

/// Permission bits of a file (07777), or -1 when it cannot be read.
int PermissionBits(const std::string& path);

}  // namespace ktest
