#pragma once

namespace pl {

// Keeps freed memory of up to 64 MB in the process instead of handing it back to the system at once.
// Qt's PDF writer takes and frees about 20 MB for every page it compresses; with the allocator's defaults
// each page then costs fresh pages from the system, a third of a long report's PDF time. Call once, early
// in main(); it changes the whole process's allocator (glibc only; elsewhere it does nothing).
void tuneAllocatorForReports();

} // namespace pl
