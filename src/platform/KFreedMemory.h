// Memory a finished piece of work freed, handed back to the system while the process goes on.
#pragma once

namespace Kestrune {

/// Returns to the system what the allocator holds free, where it keeps it: glibc keeps the memory a
/// thread frees in that thread's own arena, out of reach of the other threads, so a process whose main
/// thread keeps growing after a second thread's work would otherwise peak at both.
void KReturnFreedMemory() noexcept;

/// Keeps the allocator's size from which a block gets a mapping of its own where it is from here on.
/// glibc raises that size to the largest such block freed, so that a second thread's work that frees
/// some (a whole file's bytes, a large tree) would make the main thread's later blocks come from its
/// heap, where they stay held once freed: show of a large preset peaked some megabytes above the load.
void KKeepLargeBlocksMapped() noexcept;

}  // namespace Kestrune
