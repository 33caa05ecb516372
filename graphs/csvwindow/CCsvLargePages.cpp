#include "graphs/csvwindow/CCsvLargePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

size_t WholePages(size_t bytes)
{
    const size_t pages = bytes / CCsvLargePages::kPageBytes + (bytes % CCsvLargePages::kPageBytes != 0 ? 1 : 0);
    return (pages == 0 ? 1 : pages) * CCsvLargePages::kPageBytes;
}

} // namespace

void* CCsvLargePages::Allocate(size_t bytes)
{
    const size_t size = WholePages(bytes);
    if (size < bytes || size + kPageBytes < size)
        throw std::bad_alloc();
    // A mapping one page larger than asked for holds a run of whole pages
    // that starts on a page boundary; the ends outside it are given back.
    void* mapped = mmap(nullptr, size + kPageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kPageBytes - 1) & ~uintptr_t(kPageBytes - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    const size_t tail = kPageBytes - (aligned - start);
    if (tail > 0)
        munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* memory = reinterpret_cast<void*>(aligned);
    // Only a wish: where the system grants no large pages, the memory is
    // used as it is.
    madvise(memory, size, MADV_HUGEPAGE);
    return memory;
}

void CCsvLargePages::Free(void* memory, size_t bytes) noexcept
{
    if (memory)
        munmap(memory, WholePages(bytes));
}
