// Replacing a file only once its new content is complete: the one way every file is written, by the
// plug-in and by kpreset alike.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <string>

#include "KResult.h"
#include "platform/posix/KDescriptor.h"
#include "platform/posix/KTargetFolder.h"

namespace Kestrune {

/// What the new file is while it is written.
enum class KNewFile {
  kUnnamedWherePossible,  ///< a file without a name (O_TMPFILE) that gets one only at Commit; named
                          ///< where the file system has no such files
  kNamed,                 ///< always the named form; for tests of what file systems without unnamed files get
};

/// The new content of a file, written beside the target and put in its place only once it is complete and
/// on disk. Until then, and whenever something fails, the target stays as it was, byte for byte.
///
/// - The new file is private (0600) while written and gets the target's permission bits (for a new file:
///   0666 narrowed by the umask), and its owner and group where this process may give them, just before
///   it takes the target's place; the folder is synced after.
/// - Where the file system allows it the new file has no name until Commit, so a killed process leaves
///   nothing. Otherwise it is named ".kpreset-<hash of the target's name>-<pid>-<random>", at most 32
///   bytes whatever the target's name; a later replacement of the same target removes such files of
///   processes that no longer run, and nothing else.
/// - A symlink is followed only as a protected-symlinks kernel would (see KTargetFolder); the target
///   must be a regular file this process may write, or not exist yet.
///
/// Use: construct, Write any number of times, Commit. A replacement that is not committed is discarded.
class KFileReplacement {
 public:
  /// `path` as the interface takes it (UTF-16); a path with a lone surrogate fails with EILSEQ.
  explicit KFileReplacement(const char16_t* path, KNewFile form = KNewFile::kUnnamedWherePossible);
  /// `path` in the operating system's 8-bit form, as a command line gives it.
  explicit KFileReplacement(const std::string& path, KNewFile form = KNewFile::kUnnamedWherePossible);
  /// Removes the new file unless Commit succeeded.
  ~KFileReplacement();
  KFileReplacement(const KFileReplacement&) = delete;
  KFileReplacement& operator=(const KFileReplacement&) = delete;

  /// True once anything has failed: opening, writing or committing.
  bool Failed() const { return m_error != 0; }
  /// Why it failed, as an errno value for strerror; 0 while nothing has. EACCES for a target this process
  /// may not write or a link it must not follow, EISDIR for a folder, EINVAL for any other file that is
  /// not a regular file (a FIFO, a device, a socket), ELOOP for a loop of links.
  int Error() const { return m_error; }
  /// Appends bytes to the new file; a failure sticks and makes Commit fail.
  void Write(const void* data, std::size_t size);
  /// Puts the new file in the target's place and syncs the folder. ErrorFailure when anything failed,
  /// with the target untouched unless only the final folder sync failed.
  KResult Commit();

 private:
  void Open(const std::string& path, KNewFile form);
  bool OpenUnnamed();
  bool OpenNamed();
  bool LinkInPlace();
  void Discard() noexcept;
  void Fail(int error) {
    if (m_error == 0) m_error = error != 0 ? error : EIO;
  }

  KTargetFolder m_target;
  KDescriptor m_file;
  std::string m_temporary;  // the named new file in the target's folder; empty when there is none
  int m_finalMode = 0;      // the permission bits the new file gets at Commit
  uid_t m_owner = 0;        // the replaced file's owner and group, given to the new file where allowed
  gid_t m_group = 0;
  bool m_targetExisted = false;
  int m_error = 0;
};

/// Replaces the file `path` (8-bit form) with `size` bytes from `data`, as KFileReplacement does. 0 on
/// success, else the errno value of KFileReplacement::Error; the target is then untouched.
int KReplaceFile(const std::string& path, const void* data, std::size_t size);

}  // namespace Kestrune
