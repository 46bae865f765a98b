// What a file carries beside its bytes and mode: extended attributes, its access control list among them.
#pragma once

namespace Kestrune {

/// Gives the file open as `to` exactly the extended attributes of the file open as `from` (values
/// copied, names `from` lacks removed), the POSIX access control list ("system.posix_acl_access")
/// included, so a replaced file grants exactly what the old one granted. Labels the system sets itself
/// ("security.*") are copied where they differ and never removed; file capabilities are never copied,
/// as they would give the new content rights nobody gave it. 0, or why it could not be done (errno);
/// nothing to copy where the file system has no extended attributes.
int CopyExtendedAttributes(int from, int to);

}  // namespace Kestrune
