// Writing to a pipe or a device named by a path, reached as a replacement reaches its target.
#pragma once

#include "platform/posix/KDescriptor.h"
#include "platform/posix/KTargetFolder.h"

namespace Kestrune {

/// What a walked path names at its last component, without following anything further.
enum class KTargetKind { kMissing, kFile, kStream, kFolder, kSocket, kBlockDevice, kOther, kUnknown };

/// The kind of `where.name` in `where.folder`; a FIFO and a character device are streams, written as
/// they are rather than replaced. kUnknown when it cannot be looked at (errno says why).
KTargetKind KindOf(const KTargetFolder& where);

/// Opens the stream `where` names for writing, with no link followed at the last component (the walk
/// has already followed any link it may) and no second lookup that another user could race: the opened
/// descriptor must be a FIFO or a character device, else it is closed unwritten and ELOOP (a link
/// swapped in) or EINVAL (another kind of file) given. A FIFO another user planted in a shared folder
/// (KSharedFolderTrusts) is not opened: EPERM. 0, or errno. Blocks, as any writer of a FIFO, until the
/// FIFO has a reader.
int OpenStreamTarget(const KTargetFolder& where, KDescriptor& stream);

/// Opens what `where` names for reading, as OpenStreamTarget opens it for writing: no link followed at
/// the last component, no second lookup. Any kind of file; a FIFO's open waits for a writer. 0, or errno.
int OpenToRead(const KTargetFolder& where, KDescriptor& file);

}  // namespace Kestrune
