// The exclusive lock every replacement of an existing file by kpreset holds, so that two edits of one file
// are made one after the other instead of one overwriting the other.
#pragma once

#include <cstdint>
#include <string>

namespace Kestrune {

/// An exclusive, advisory lock on the file a path names, held from construction until destruction. Only
/// programs that take the same lock wait for it: on POSIX systems flock(2) on the file itself, on Windows
/// LockFileEx on one byte past any file's end (offset 2^63 - 2), which no read or write of its content
/// touches. A host that edits presets beside kpreset takes it the same way.
///
/// Replacing a file puts a new file in its place, so a process that waited for the lock of the old one
/// would hold the lock of a file no path names any more: the constructor checks, once it holds the lock,
/// that the path still names the file it locked, and otherwise starts again with the file that is there.
class KFileLock {
 public:
  /// Opens the file `path` names (8-bit form) and waits for its lock. Error() says why when it fails;
  /// ENOENT when there is no file, EINVAL for anything that is not a regular file.
  explicit KFileLock(const std::string& path);
  /// Gives the lock up.
  ~KFileLock();
  KFileLock(const KFileLock&) = delete;
  KFileLock& operator=(const KFileLock&) = delete;

  /// Whether the lock is held.
  bool Held() const { return m_error == 0; }
  /// Why the lock is not held, as an errno value for strerror; 0 while it is.
  int Error() const { return m_error; }
  /// Reads the whole locked file into `bytes`; 0, or the errno value of the failure.
  int ReadAll(std::string& bytes);
  /// True when the path still names the locked file and nothing has written to it since the lock was
  /// taken; false when a program that does not take the lock changed or replaced it.
  bool Unchanged(const std::string& path) const;

  /// A file's identity and the marks a write leaves on it.
  struct State {
    std::uint64_t device = 0, file = 0, size = 0;
    std::int64_t modified = 0, changed = 0;  // nanoseconds
    bool operator==(const State& other) const {
      return device == other.device && file == other.file && size == other.size &&
             modified == other.modified && changed == other.changed;
    }
  };

 private:
  std::intptr_t m_handle = -1;  // the descriptor (POSIX) or HANDLE (Windows) the lock is held on
  State m_state;
  int m_error = 0;
};

}  // namespace Kestrune
