// Linux's affinity masks; other POSIX systems leave placement to their scheduler.
#include "platform/KProcessorPlacement.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace Kestrune {

int KProcessorOfThisThread() noexcept {
#if defined(__linux__)
  return ::sched_getcpu();
#else
  return -1;
#endif
}

void KKeepThisThreadOff(int processor) noexcept {
#if defined(__linux__)
  if (processor < 0 || processor >= CPU_SETSIZE) return;
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0 || !CPU_ISSET(processor, &allowed)) return;
  CPU_CLR(processor, &allowed);
  // Only a thread of the calling thread's own mask changes; with one processor to run on, it stays.
  if (CPU_COUNT(&allowed) > 0) ::sched_setaffinity(0, sizeof allowed, &allowed);
#else
  (void)processor;
#endif
}

}  // namespace Kestrune
