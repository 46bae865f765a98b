// glibc's malloc_trim; other C libraries keep no memory of their own to hand back here.
#include "platform/KFreedMemory.h"

#include <cstdlib>  // defines __GLIBC__ under glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Kestrune {

void KReturnFreedMemory() noexcept {
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

}  // namespace Kestrune
