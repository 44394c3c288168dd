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
    // Free memory at the top of the heap goes back to the system only beyond 8 MiB, and
    // blocks up to 32 MiB come from the heap too, not each from the system (the PDF's
    // page buffers grow and go page after page).
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
}

} // namespace softkey
