#include "platform/report/ReportAllocator.h"

#include <cstdlib> // defines __GLIBC__ on glibc systems

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pl {

void tuneAllocatorForReports()
{
#if defined(__GLIBC__)
    constexpr int Megabyte = 1024 * 1024;
    // Blocks below 32 MB come from the heap, and up to 64 MB stay there when freed.
    mallopt(M_MMAP_THRESHOLD, 32 * Megabyte); // the most glibc allows
    mallopt(M_TRIM_THRESHOLD, 64 * Megabyte);
#endif
}

} // namespace pl
