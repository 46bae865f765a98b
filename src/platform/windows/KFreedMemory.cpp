// The CRT allocates from the process heap, which all threads share: what one thread frees, the others
// use again, and there is nothing held apart to hand back.
#include "platform/KFreedMemory.h"

namespace Kestrune {

void KReturnFreedMemory() noexcept {}

void KKeepLargeBlocksMapped() noexcept {}

}  // namespace Kestrune
