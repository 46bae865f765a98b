// Replacing a file only once its new content is complete: the one way every file is written, by the
// plug-in and by kpreset alike (Windows side).
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>

#include "KResult.h"

namespace Kestrune {

/// What the new file is while it is written. Windows has no unnamed files: both forms give a named new
/// file, which is marked for deletion until Commit, so a killed process leaves nothing.
enum class KNewFile { kUnnamedWherePossible, kNamed };

/// The new content of a file, written beside the target and put in its place only once it is complete and
/// on disk. Until then, and whenever something fails, the target stays as it was, byte for byte.
///
/// - The new file takes one of a few fixed names per target (KNewFileName.h) in the target's folder, held
///   by a marker its writer keeps open without sharing (KNewFileNames.h) until the replacement is done;
///   it is opened without sharing and marked to be deleted when its handle closes, so that neither
///   another process nor a kill sees or leaves it, and the mark is lifted only once it is written and
///   flushed (FlushFileBuffers). A later replacement of the same target removes the files under those
///   names whose marker it can take, and nothing else: no folder listing, no process ids. Every name
///   held fails the replacement with EBUSY.
/// - An existing target is replaced by ReplaceFileW, which keeps its attributes and security descriptor;
///   a new one is made by MoveFileExW with MOVEFILE_WRITE_THROUGH.
/// - A target another process holds open without delete sharing, or locks for a moment (indexers, virus
///   scanners), is retried for about two seconds; then the replacement fails with EBUSY, the target
///   intact.
/// - The target must be a file this process may write: a read-only one fails with EACCES, a folder with
///   EISDIR, a device or pipe with EINVAL.
///
/// Use: construct, Write any number of times, Commit. A replacement that is not committed is discarded.
class KFileReplacement {
 public:
  /// `path` as the interface takes it (UTF-16); a path with a lone surrogate fails with EILSEQ. Paths
  /// longer than MAX_PATH work.
  explicit KFileReplacement(const char16_t* path, KNewFile form = KNewFile::kUnnamedWherePossible);
  /// `path` in UTF-8, as kpreset takes its command line.
  explicit KFileReplacement(const std::string& path, KNewFile form = KNewFile::kUnnamedWherePossible);
  /// Removes the new file unless Commit succeeded.
  ~KFileReplacement();
  KFileReplacement(const KFileReplacement&) = delete;
  KFileReplacement& operator=(const KFileReplacement&) = delete;

  /// True once anything has failed: opening, writing or committing.
  bool Failed() const { return m_error != 0; }
  /// Why it failed, as an errno value for strerror; 0 while nothing has.
  int Error() const { return m_error; }
  /// Appends bytes to the new file; a failure sticks and makes Commit fail.
  void Write(const void* data, std::size_t size);
  /// Puts the new file in the target's place. ErrorFailure when anything failed, the target untouched.
  KResult Commit();

 private:
  void OpenPath(const char16_t* path);
  void Open(const std::wstring& target);
  bool OpenNew();
  bool PutInPlace();
  void Discard() noexcept;
  void Fail(int error) {
    if (m_error == 0) m_error = error != 0 ? error : EIO;
  }

  std::wstring m_target;     // as the wide functions take it (\\?\ form when long)
  std::string m_name;        // the target's name in UTF-8, which its new files' names come from
  std::wstring m_temporary;  // the new file; empty when there is none
  void* m_file = nullptr;    // its handle, null when closed
  void* m_marker = nullptr;  // the handle that holds its name, null when there is none
  bool m_targetExisted = false;
  int m_error = 0;
};

}  // namespace Kestrune
