#pragma once

#include <QRect>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

// One bit per device pixel of an area: which pixels something has already
// covered. The paint goes through boxes from the last drawn to the first to
// leave out those that later ones cover entirely, or to work out the pixels
// each one leaves showing. Pixels outside the area are never covered.
class CPixelMask
{
public:
    explicit CPixelMask(const QRect& area);

    const QRect& Area() const { return m_area; }

    // Whether some pixel of the rectangle is not covered (also one outside
    // the area).
    bool AnyUncovered(const QRect& rect) const;
    void Cover(const QRect& rect);

    // One pixel, as the rectangle calls do it for a rectangle of one pixel;
    // a paint asks for one per row.
    bool IsCovered(QPoint pixel) const
    {
        const int x = pixel.x() - m_area.left();
        const int y = pixel.y() - m_area.top();
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return false;
        return (m_bits[size_t(y) * size_t(m_wordsPerRow) + size_t(x / kBits)] >> (x % kBits)) & 1;
    }
    void CoverPixel(QPoint pixel)
    {
        const int x = pixel.x() - m_area.left();
        const int y = pixel.y() - m_area.top();
        if (x >= 0 && y >= 0 && x < m_width && y < m_height)
            m_bits[size_t(y) * size_t(m_wordsPerRow) + size_t(x / kBits)] |= uint64_t(1) << (x % kBits);
    }

    // Calls paint(x, y) for every pixel of the rectangle within the area that
    // is not covered yet, and covers the rectangle.
    template <typename Paint>
    void CoverPainting(const QRect& rect, Paint paint)
    {
        const uint64_t* start = m_bits.data();
        forEachWord(*this, rect, [&](uint64_t& word, uint64_t span) {
            const auto index = size_t(&word - start);
            const int row = int(index / size_t(m_wordsPerRow)) + m_area.top();
            const int base = int(index % size_t(m_wordsPerRow)) * kBits + m_area.left();
            for (uint64_t fresh = span & ~word; fresh != 0; fresh &= fresh - 1)
                paint(base + std::countr_zero(fresh), row);
            word |= span;
            return false;
        });
    }

private:
    static constexpr int kBits = 64;

    // Calls visit(word, span) for each word the rectangle (within the area)
    // touches, span holding the rectangle's bits of it; stops when visit
    // returns true and returns true then.
    template <typename Self, typename Visit>
    static bool forEachWord(Self& self, const QRect& rect, Visit visit)
    {
        const QRect inside = rect.translated(-self.m_area.topLeft()) & QRect(0, 0, self.m_width, self.m_height);
        if (inside.isEmpty())
            return false;
        const int firstWord = inside.left() / kBits;
        const int lastWord = inside.right() / kBits;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            auto* row = self.m_bits.data() + size_t(y) * size_t(self.m_wordsPerRow);
            for (int w = firstWord; w <= lastWord; ++w) {
                const int from = std::max(inside.left(), w * kBits) - w * kBits;
                const int to = std::min(inside.right(), w * kBits + kBits - 1) - w * kBits;
                const int count = to - from + 1;
                const uint64_t span = count == kBits ? ~uint64_t(0) : ((uint64_t(1) << count) - 1) << from;
                if (visit(row[w], span))
                    return true;
            }
        }
        return false;
    }

    QRect m_area;
    int m_width;
    int m_height;
    int m_wordsPerRow;
    std::vector<uint64_t> m_bits;
};
