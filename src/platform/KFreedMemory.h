// Memory a finished piece of work freed, handed back to the system while the process goes on.
#pragma once

namespace Kestrune {

/// Returns to the system what the allocator holds free, where it keeps it: glibc keeps the memory a
/// thread frees in that thread's own arena, out of reach of the other threads, so a process whose main
/// thread keeps growing after a second thread's work would otherwise peak at both.
void KReturnFreedMemory() noexcept;

}  // namespace Kestrune
