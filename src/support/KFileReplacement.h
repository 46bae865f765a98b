// Replacing a file only once its new content is complete.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "KResult.h"

namespace Kestrune {

/// The new content of a file, written to a file of its own beside the target and renamed over the
/// target only once everything is written and on disk. Until then, and whenever something fails, the
/// target stays as it was, byte for byte, and the new file is removed. A target that is a symlink is
/// replaced at the place the link points to.
class KFileReplacement {
 public:
  /// Creates the new file beside `path` (UTF-16), with the target's permission bits when it exists;
  /// Failed() tells whether that worked.
  explicit KFileReplacement(const char16_t* path);
  /// Removes the new file unless Commit succeeded.
  ~KFileReplacement();
  KFileReplacement(const KFileReplacement&) = delete;
  KFileReplacement& operator=(const KFileReplacement&) = delete;

  /// True once anything has failed: creating, writing or committing.
  bool Failed() const { return m_failed; }
  /// Appends bytes to the new file; a failure sticks and makes Commit fail.
  void Write(const void* data, std::size_t size);
  /// Puts the new file in the target's place. ErrorFailure when anything failed; the target is then
  /// untouched and no new file is left behind.
  KResult Commit();

 private:
  void Discard() noexcept;

  std::string m_target;     // the file to replace, symlinks resolved
  std::string m_temporary;  // the new file beside it; empty when none was made
  std::FILE* m_file = nullptr;
  int m_mode = -1;  // the target's permission bits, or -1 for a new file
  bool m_failed = false;
};

}  // namespace Kestrune
