#include "platform/Memory.h"

#include <cstdlib> // tells which C library this is

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qp
{

void keepFreedMemory()
{
#if defined(__GLIBC__)
    // Buffers up to 32 MiB come from the heap (the allocator's own largest
    // automatic choice), and up to 64 MiB of free heap is kept.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace qp
