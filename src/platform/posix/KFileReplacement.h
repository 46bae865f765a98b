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
///   0666 narrowed by the umask), its owner and group where this process may give them, and its extended
///   attributes, its access control list among them (see CopyExtendedAttributes), just before it takes
///   the target's place; where the attributes cannot be given, Commit fails and the target stays. The
///   folder is synced after (where it cannot be read, its whole file system is).
/// - Where the file system allows it the new file has no name until Commit, so a killed process leaves
///   nothing. Otherwise it takes one of a few fixed names per target (KNewFileNames.h), held alive by a
///   lock this object holds for its whole life; a later replacement of the same target removes the files
///   under those names whose lock it can take, and nothing else. No replacement lists the folder, so a
///   folder of any size, and one this process may write but not read, is no different.
/// - The replacement is a new file: other hard links of a replaced file keep the old content (see
///   ReplacedLinks), as with any editor that saves safely.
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
  /// A path already walked, so that what a caller checked there is what is replaced.
  explicit KFileReplacement(KTargetFolder target, KNewFile form = KNewFile::kUnnamedWherePossible);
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
  /// True when the failure is the folder refusing a new file (EACCES, EPERM, EROFS), even where the
  /// target itself could be written: the replacement needs a new file beside it.
  bool FolderRefused() const { return m_folderRefused; }
  /// How many names the replaced file had (hard links), 0 for a new one; more than 1 means the other
  /// names keep the old content.
  unsigned long ReplacedLinks() const { return m_links; }
  /// Appends bytes to the new file; a failure sticks and makes Commit fail.
  void Write(const void* data, std::size_t size);
  /// Puts the new file in the target's place and syncs the folder. ErrorFailure when anything failed,
  /// with the target untouched unless only the final folder sync failed.
  KResult Commit();

 private:
  void Open(KTargetFolder target, KNewFile form);
  bool OpenTarget();
  bool OpenUnnamed();
  bool OpenNamed();
  void FailToCreate(int error);
  void Finish();
  bool LinkInPlace();
  bool RenameInPlace();
  void Discard() noexcept;
  void Fail(int error) {
    if (m_error == 0) m_error = error != 0 ? error : EIO;
  }

  KTargetFolder m_target;
  KDescriptor m_file;
  KDescriptor m_old;        // the replaced file, for its attributes
  std::string m_temporary;  // the named new file in the target's folder; empty when there is none
  unsigned long m_links = 0;
  bool m_folderRefused = false;
  int m_finalMode = 0;  // the permission bits the new file gets at Commit
  uid_t m_owner = 0;    // the replaced file's owner and group, given to the new file where allowed
  gid_t m_group = 0;
  bool m_targetExisted = false;
  int m_error = 0;
};

}  // namespace Kestrune
