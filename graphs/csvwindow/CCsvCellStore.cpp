/*
 * Packs cell values into 32-bit codes and reads back those that had to go to the side array.
 */
#include "graphs/csvwindow/CCsvCellStore.h"

#include <cmath>
#include <limits>
#include <new>

void CCsvCellStore::Clear()
{
    m_codes.clear();
    m_wide.clear();
}

CCsvCellStore::Code CCsvCellStore::ValueCode(double value)
{
    if (std::isnan(value))
        return kMissingCode;
    // A cell of text that is no number reads as 0: no room needed.
    if (value == 0.0 && !std::signbit(value))
        return 0;
    const size_t index = m_wide.size();
    if (index >= kMaxWide)
        throw std::bad_alloc();
    m_wide.push_back(value);
    const auto low = std::uint32_t(index) & kDigitsMask;
    const auto high = std::uint32_t(index >> kDecimalsShift);
    // Bit 27 of the index travels in the sign bit: index 134217728 gives high 1, low 0 and code
    // 0xF8000000, which WideValue takes apart again.
    return high << 31 | kWideMark << kDecimalsShift | low;
}

double CCsvCellStore::WideValue(std::uint32_t code) const
{
    if (code == kMissingCode)
        return std::numeric_limits<double>::quiet_NaN();
    return m_wide[size_t(code >> 31) << kDecimalsShift | (code & kDigitsMask)];
}
