// The names a replacement's new file takes beside its target where the file system has no unnamed files.
#pragma once

#include <string>

#include "platform/KNewFileName.h"
#include "platform/posix/KDescriptor.h"

namespace Kestrune {

/// A new file is alive while the process that writes it holds an exclusive lock on it; the kernel drops
/// the lock when that process ends, however it ends, in whatever process-id namespace or on whatever
/// machine it runs. These functions hold to that rule.
///
/// Creates a new, private (0600) file under one of the names of `target` in `folder`, locked, and gives
/// its descriptor and name. A name held by what is not a dead save's file (a live save, another user's
/// file, a link) is passed over. 0, or why none could be had (errno; EBUSY when every name is held).
int CreateNamedNewFile(int folder, const std::string& target, KDescriptor& file, std::string& name);

/// Gives the unnamed file `file` (locked by the caller before it had a name) one of the names of `target`
/// in `folder`, as CreateNamedNewFile chooses them. 0, or why not.
int NameUnnamedNewFile(int folder, const std::string& target, int file, std::string& name);

/// Removes every file under the names of `target` whose lock can be taken: what killed saves left. A
/// file is removed only while this process holds its lock and the name still names it.
void RemoveDeadNewFiles(int folder, const std::string& target);

/// Takes the lock that marks `file` alive; false when another open file holds it.
bool LockNewFile(int file);

}  // namespace Kestrune
