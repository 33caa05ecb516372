#include "platform/ProcessMemory.h"

#include <malloc.h>

namespace {

// Blocks up to this size come from the program's heap, where a freed block
// is used again (the largest the C library takes).
constexpr int kHeapBlockLimit = 32 << 20;
// Free memory at the heap's end is given back only beyond this much.
constexpr int kKeptFreeMemory = 64 << 20;

} // namespace

void KeepFreedMemoryForReuse()
{
    mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
}
