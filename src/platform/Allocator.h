// How a batch program asks the C library's allocator to treat the memory it frees.
#pragma once

namespace softkey {

// Keeps memory freed at the top of the heap for the next allocations instead of handing
// it back to the system at once. A batch run makes and lets go of one page after another:
// handing back and taking again each page's memory cost a few system calls a page and
// about a fifth of a conversion's processor time. The peak stays as it was: only memory
// that was in use before is kept. Where the C library has no such setting, nothing.
void KeepFreedMemoryForReuse();

} // namespace softkey
