#pragma once

#include <cstddef>
#include <memory>
#include <new>

// Memory for the large arrays of a long log, taken in whole 2 MB pages
// where the system grants them. A million lines fill some 130 MB, and the
// first touch of each 4 KB page costs the process a fault (10 to 20 µs on a
// virtual machine): a 2 MB page costs one fault for 512 of them, so the
// first read of a log takes little longer than the next.
class CCsvLargePages
{
public:
    static constexpr size_t kPageBytes = size_t(2) << 20;

    // Whole large pages of at least `bytes`, aligned to one; throws
    // std::bad_alloc when the system has no room.
    static void* Allocate(size_t bytes);
    // Gives back what Allocate returned for the same `bytes`.
    static void Free(void* memory, size_t bytes) noexcept;
};

// An allocator for vectors that may grow large: what fills half a large
// page or more is taken in large pages, anything smaller from the heap as
// usual. One fault for a large page costs less than the faults of the 256
// small pages of half of one (for a day of seconds, a counter's readings
// take 1.4 MB and three currents 2 MB), and it leaves the memory the heap
// already holds to the arrays that cannot take large pages.
template <typename T>
struct CsvLargePageAllocator {
    using value_type = T;

    CsvLargePageAllocator() = default;
    template <typename U>
    CsvLargePageAllocator(const CsvLargePageAllocator<U>&) noexcept {}

    T* allocate(size_t count)
    {
        if (!IsLarge(count))
            return std::allocator<T>().allocate(count);
        if (count > size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(CCsvLargePages::Allocate(count * sizeof(T)));
    }
    void deallocate(T* memory, size_t count) noexcept
    {
        if (!IsLarge(count))
            std::allocator<T>().deallocate(memory, count);
        else
            CCsvLargePages::Free(memory, count * sizeof(T));
    }
    template <typename U>
    bool operator==(const CsvLargePageAllocator<U>&) const noexcept { return true; }

private:
    static bool IsLarge(size_t count) { return count >= CCsvLargePages::kPageBytes / 2 / sizeof(T); }
};
