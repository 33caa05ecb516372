#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <vector>

// An array that grows by blocks of about 64 KB and never moves what it
// holds: a table of a million lines grows without copying its rows, and
// holds no more than its elements and the last block's free room (a vector
// that doubles holds up to twice its elements, and both copies while it
// grows). Blocks stay below the size the allocator maps on its own, so that
// a table read again reuses the memory of the last one.
template <typename T>
class CCsvBlockArray
{
public:
    static constexpr size_t kBlockBytes = 64 * 1024;
    // A power of two, so that an index splits with a shift and a mask.
    static constexpr size_t kBlockElements = std::max<size_t>(1, std::bit_floor(kBlockBytes / sizeof(T)));

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear()
    {
        m_blocks.clear();
        m_blocks.shrink_to_fit();
        m_size = 0;
    }

    T& operator[](size_t i) { return m_blocks[i / kBlockElements][i % kBlockElements]; }
    const T& operator[](size_t i) const { return m_blocks[i / kBlockElements][i % kBlockElements]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[m_size - 1]; }

    void push_back(const T& value)
    {
        if (m_size % kBlockElements == 0)
            AddBlock();
        m_blocks.back().push_back(value);
        ++m_size;
    }

    // Appends count copies of value; the index of the first of them.
    size_t Append(size_t count, const T& value)
    {
        const size_t first = m_size;
        for (size_t left = count; left > 0;) {
            if (m_size % kBlockElements == 0)
                AddBlock();
            std::vector<T>& block = m_blocks.back();
            const size_t taken = std::min(left, kBlockElements - block.size());
            block.insert(block.end(), taken, value);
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
    void AddBlock()
    {
        m_blocks.emplace_back();
        m_blocks.back().reserve(kBlockElements);
    }

    std::vector<std::vector<T>> m_blocks;
    size_t m_size = 0;
};
