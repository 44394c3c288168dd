// The allocator's setting for batch programs.
#include "platform/Allocator.h"

#include <cstddef> // says whether the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace softkey {

void KeepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // Free memory at the top of the heap goes back to the system only beyond 8 MiB.
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
#endif
}

} // namespace softkey
