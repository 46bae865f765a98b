// glibc's malloc_trim; other C libraries keep no memory of their own to hand back here.
#include "platform/KFreedMemory.h"

#include <cstdlib>  // defines __GLIBC__ under glibc

// Under AddressSanitizer or ThreadSanitizer the sanitizer's allocator serves every allocation: glibc's
// arenas hold nothing to hand back, and trimming them from a sanitized thread crashed in glibc.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KXML_SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KXML_SANITIZED_ALLOCATOR 1
#endif
#endif

#if defined(__GLIBC__) && !defined(KXML_SANITIZED_ALLOCATOR)
#include <malloc.h>
#define KXML_TRIM_GLIBC 1
#endif

namespace Kestrune {

void KReturnFreedMemory() noexcept {
#if defined(KXML_TRIM_GLIBC)
  ::malloc_trim(0);
#endif
}

void KKeepLargeBlocksMapped() noexcept {
#if defined(KXML_TRIM_GLIBC)
  ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);  // glibc's default, now no longer raised
#endif
}

}  // namespace Kestrune
