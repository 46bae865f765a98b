// The folder that holds the file a save replaces, reached without following a link another user planted.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/posix/KDescriptor.h"

namespace Kestrune {

/// The folder of the file `path` names and that file's name in it, found one component at a time. A
/// symlink on the way, the last component included, is followed only where the kernel's protected-
/// symlinks rule would follow it whatever the system's setting: not when it sits in a sticky folder that
/// everyone may write and is owned neither by this process's user nor by the folder's owner. Everything
/// done afterwards goes through `folder`, so swapping a component of the path changes nothing.
struct KTargetFolder {
  KDescriptor folder;     ///< the folder, open for reading where allowed (so it can be synced), else O_PATH
  bool readable = false;  ///< whether `folder` may be read and synced
  std::string name;       ///< the file's name in `folder`; it need not exist
  int error = 0;          ///< 0, or why the path cannot be replaced (errno; EACCES for a refused link)
  bool linkRefused = false;  ///< the EACCES is a link the rule above does not follow

  KTargetFolder() = default;
  explicit KTargetFolder(const std::string& path);
};

/// The rule of the kernel's protected links and FIFOs, whatever the system's settings: `entry` of
/// `folder` may be followed (a link) or written to (a FIFO) unless the folder is sticky and everyone may
/// write it, and neither this process's user nor the folder's owner owns the entry: another user's plant.
bool KSharedFolderTrusts(int folder, const struct stat& entry);

}  // namespace Kestrune
