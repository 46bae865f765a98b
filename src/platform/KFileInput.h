// A regular file open for reading, reached as a save reaches the file it replaces.
#pragma once

#include <cstddef>
#include <string>

namespace Kestrune {

/// Opens the file `path` names for reading. On POSIX systems the path is walked one folder at a time
/// (KTargetFolder), so a path longer than PATH_MAX reaches its file as a save does, and a link is followed
/// by the same rule. Only a regular file is opened: a folder, a FIFO or a device is refused before a
/// byte is read (a FIFO would keep a reader waiting for ever).
class KFileInput {
 public:
  /// `path` in the 8-bit form of a command line.
  explicit KFileInput(const std::string& path);
  /// `path` as the interface takes it (UTF-16); a path with a lone surrogate names no file (EILSEQ).
  explicit KFileInput(const char16_t* path);
  ~KFileInput();
  KFileInput(const KFileInput&) = delete;
  KFileInput& operator=(const KFileInput&) = delete;

  /// 0 while the file is open, else why not as an errno value: EISDIR for a folder, EINVAL for anything
  /// else that is not a regular file, ENOENT, EACCES, ELOOP as the walk gives them.
  int Error() const { return m_error; }
  /// Reads up to `size` bytes into `buffer`: the count, 0 at the end of the file, -1 on a read error
  /// (Error() then says which).
  long long Read(void* buffer, std::size_t size);

 private:
  void Open(const std::string& path);

  int m_file = -1;
  int m_error = 0;
};

}  // namespace Kestrune
