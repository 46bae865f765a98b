// Windows gives each new thread of a process its own ideal processor in turn, so a thread made to work
// beside its maker already starts elsewhere: nothing to do.
#include "platform/KProcessorPlacement.h"

namespace Kestrune {

int KProcessorOfThisThread() noexcept { return -1; }

void KKeepThisThreadOff(int) noexcept {}

}  // namespace Kestrune
