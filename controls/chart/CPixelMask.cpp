/*
 * Marks and tests rectangles a 64-bit word at a time through forEachWord, whose callback returns
 * true to stop early.
 */
#include "controls/chart/CPixelMask.h"

CPixelMask::CPixelMask(const QRect& area)
    : m_area(area.normalized()),
      m_width(std::max(0, m_area.width())),
      m_height(std::max(0, m_area.height())),
      m_wordsPerRow((m_width + kBits - 1) / kBits),
      m_bits(size_t(m_wordsPerRow) * size_t(m_height), 0)
{
}

bool CPixelMask::AnyUncovered(const QRect& rect) const
{
    if (rect.isEmpty())
        return false;
    // forEachWord clips to the area, so pixels outside must be reported here or they would go
    // unnoticed.
    if (!m_area.contains(rect))
        return true;
    return forEachWord(*this, rect, [](uint64_t word, uint64_t span) { return (word & span) != span; });
}

void CPixelMask::Cover(const QRect& rect)
{
    forEachWord(*this, rect, [](uint64_t& word, uint64_t span) {
        word |= span;
        return false;
    });
}
