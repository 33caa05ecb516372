#pragma once

#include "graphs/csvwindow/CCsvLargePages.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

// An array that grows by blocks of about 64 KB and never moves what it
// holds: a table of a million lines grows without copying its rows, and
// holds no more than its elements and the last block's free room (a vector
// that doubles holds up to twice its elements, and both copies while it
// grows). The first blocks come from the heap, so that a short log takes
// little; once an array has grown past a large page its blocks are cut
// from large pages, which a long log faults in at a fraction of the cost.
template <typename T>
class CCsvBlockArray
{
    static_assert(std::is_trivially_copyable_v<T>, "blocks are cut from raw memory");

public:
    static constexpr size_t kBlockBytes = 64 * 1024;
    // A power of two, so that an index splits with a shift and a mask.
    static constexpr size_t kBlockElements = std::max<size_t>(1, std::bit_floor(kBlockBytes / sizeof(T)));

    CCsvBlockArray() = default;
    CCsvBlockArray(CCsvBlockArray&&) noexcept = default;
    CCsvBlockArray& operator=(CCsvBlockArray&&) noexcept = default;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear() { *this = CCsvBlockArray(); }

    T& operator[](size_t i) { return m_blocks[i / kBlockElements][i % kBlockElements]; }
    const T& operator[](size_t i) const { return m_blocks[i / kBlockElements][i % kBlockElements]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[m_size - 1]; }

    void push_back(const T& value)
    {
        if (m_size % kBlockElements == 0)
            AddBlock();
        m_blocks.back()[m_size % kBlockElements] = value;
        ++m_size;
    }

    // Appends count elements; the index of the first of them.
    size_t Append(const T* values, size_t count)
    {
        const size_t first = m_size;
        for (size_t left = count; left > 0;) {
            if (m_size % kBlockElements == 0)
                AddBlock();
            const size_t used = m_size % kBlockElements;
            const size_t taken = std::min(left, kBlockElements - used);
            std::copy_n(values, taken, m_blocks.back() + used);
            values += taken;
            m_size += taken;
            left -= taken;
        }
        return first;
    }

    // Whether the elements never decrease, in index order.
    bool IsSorted() const
    {
        for (size_t i = 1; i < m_size; ++i)
            if ((*this)[i] < (*this)[i - 1])
                return false;
        return true;
    }

private:
    static constexpr size_t kHeapBlocks = 4;
    static constexpr size_t kBlocksPerLargePage = CCsvLargePages::kPageBytes / (kBlockElements * sizeof(T));

    struct LargePage {
        void operator()(T* page) const { CCsvLargePages::Free(page, CCsvLargePages::kPageBytes); }
    };

    void AddBlock()
    {
        if (m_blocks.size() < kHeapBlocks) {
            m_heapBlocks.push_back(std::make_unique_for_overwrite<T[]>(kBlockElements));
            m_blocks.push_back(m_heapBlocks.back().get());
            return;
        }
        const size_t cut = (m_blocks.size() - kHeapBlocks) % kBlocksPerLargePage;
        if (cut == 0) {
            m_largePages.emplace_back(static_cast<T*>(CCsvLargePages::Allocate(CCsvLargePages::kPageBytes)));
        }
        m_blocks.push_back(m_largePages.back().get() + cut * kBlockElements);
    }

    std::vector<T*> m_blocks;
    std::vector<std::unique_ptr<T[]>> m_heapBlocks;
    std::vector<std::unique_ptr<T, LargePage>> m_largePages;
    size_t m_size = 0;
};
