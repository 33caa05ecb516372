#include "graphs/csvwindow/CCsvCellStore.h"

#include <cmath>
#include <limits>
#include <new>

namespace {

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                        1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
static_assert(std::size(kExactPowersOfTen) == CCsvCellStore::kMaxDecimals + 1);

} // namespace

double CCsvCellStore::DecimalValue(bool negative, std::uint64_t digits, int decimals)
{
    const double value = double(digits) / kExactPowersOfTen[decimals];
    return negative ? -value : value;
}

void CCsvCellStore::Clear()
{
    m_codes.clear();
    m_wide.clear();
}

void CCsvCellStore::SetDecimal(size_t cell, bool negative, std::uint64_t digits, int decimals)
{
    if (digits > kDigitsMask || std::uint32_t(decimals) >= kWideMark) {
        SetValue(cell, DecimalValue(negative, digits, decimals));
        return;
    }
    m_codes[cell] = (negative ? kSignBit : 0) | std::uint32_t(decimals) << kDecimalsShift | std::uint32_t(digits);
}

void CCsvCellStore::SetValue(size_t cell, double value)
{
    if (std::isnan(value)) {
        m_codes[cell] = kMissingCode;
        return;
    }
    // A cell of text that is no number reads as 0: no room needed.
    if (value == 0.0 && !std::signbit(value)) {
        m_codes[cell] = 0;
        return;
    }
    const size_t index = m_wide.size();
    if (index >= kMaxWide)
        throw std::bad_alloc();
    m_wide.push_back(value);
    const auto low = std::uint32_t(index) & kDigitsMask;
    const auto high = std::uint32_t(index >> kDecimalsShift);
    m_codes[cell] = high << 31 | kWideMark << kDecimalsShift | low;
}

double CCsvCellStore::Value(size_t cell) const
{
    const std::uint32_t code = m_codes[cell];
    const std::uint32_t decimals = code >> kDecimalsShift & kWideMark;
    if (decimals != kWideMark)
        return DecimalValue((code & kSignBit) != 0, code & kDigitsMask, int(decimals));
    if (code == kMissingCode)
        return std::numeric_limits<double>::quiet_NaN();
    return m_wide[size_t(code >> 31) << kDecimalsShift | (code & kDigitsMask)];
}
