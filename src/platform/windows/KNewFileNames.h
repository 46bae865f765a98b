// The names a replacement's new file takes beside its target, each held by a marker its writer has open.
#pragma once

#include <windows.h>

#include <string>

#include "platform/KNewFileName.h"

namespace Kestrune {

/// A new file is alive while its writer holds its name's marker: the name + ".lock", opened without
/// sharing and to be deleted when its handle closes. The open handle is the lock, so the system gives it up
/// when the process ends, however it ends, and deletes the marker with it; a marker that outlived its
/// machine going down is held by nobody and is taken over. The new file itself cannot be that lock: it
/// must be closed before ReplaceFileW opens it, and the marker keeps the name the writer's until the
/// replacement is done. These functions hold to that rule.
///
/// Creates a new file (write and delete access, no sharing) under one of the names of `target` (its name
/// in UTF-8) in `folder` (ending in a separator, or empty), with that name's marker held, and gives the
/// file's and the marker's handles and its path. A name whose marker is held, or under which something
/// stays that cannot be removed, is passed over. 0, or why none could be had (errno; EBUSY when every name
/// is held).
int CreateNamedNewFile(const std::wstring& folder, const std::string& target, HANDLE& file, HANDLE& marker,
                       std::wstring& path);

/// Removes every file under the names of `target` whose marker can be taken: what killed saves left.
void RemoveDeadNewFiles(const std::wstring& folder, const std::string& target);

/// Gives a marker up (deleting it); null does nothing.
void ReleaseNewFileMarker(HANDLE& marker) noexcept;

}  // namespace Kestrune
