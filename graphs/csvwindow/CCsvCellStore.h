#pragma once

#include "graphs/csvwindow/CCsvBlockArray.h"

#include <cstddef>
#include <cstdint>

// The numbers of a table's cells in 4 bytes each where the cell was written
// as logs write their numbers, a plain decimal of up to 9 digits ("123.45"):
// its sign, digits and count of decimals. Any other number takes 8 bytes
// more in a side array. A number reads back as the same double that the
// cell's text reads as, and a million lines of 19 numbers fault in half the
// memory that doubles would.
class CCsvCellStore
{
public:
    // The value of a plain decimal: digits / 10^decimals, the sign applied.
    // Digits of up to 15 and decimals up to kMaxDecimals are exact in a
    // double, so the one division gives the nearest double.
    static constexpr int kMaxDecimals = 15;
    static double DecimalValue(bool negative, std::uint64_t digits, int decimals)
    {
        const double value = double(digits) / kExactPowersOfTen[decimals];
        return negative ? -value : value;
    }

    // What a cell holds, in 4 bytes: a plain decimal itself, any other value
    // as the place of the 8 bytes it takes in the side array.
    using Code = std::uint32_t;
    static constexpr Code kMissingCode = 0xFFFF'FFFFu;

    size_t Size() const { return m_codes.size(); }
    void Clear();
    // The code of a plain decimal (decimals 0 to kMaxDecimals); one that does
    // not fit in the code goes into the side array.
    Code DecimalCode(bool negative, std::uint64_t digits, int decimals)
    {
        if (digits > kDigitsMask || std::uint32_t(decimals) >= kWideMark)
            return ValueCode(DecimalValue(negative, digits, decimals));
        return (negative ? kSignBit : 0) | std::uint32_t(decimals) << kDecimalsShift | std::uint32_t(digits);
    }
    // The code of any value (NaN: the cell has none); a value that needs it
    // goes into the side array.
    Code ValueCode(double value);
    // Appends the cells of a row; the index of the first.
    size_t Append(const Code* codes, size_t count) { return m_codes.Append(codes, count); }
    double Value(size_t cell) const
    {
        const std::uint32_t code = m_codes[cell];
        const std::uint32_t decimals = code >> kDecimalsShift & kWideMark;
        if (decimals != kWideMark)
            return DecimalValue((code & kSignBit) != 0, code & kDigitsMask, int(decimals));
        return WideValue(code);
    }

private:
    // Powers of ten that a double holds exactly.
    static constexpr double kExactPowersOfTen[kMaxDecimals + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

    // A number in the side array, or none.
    double WideValue(std::uint32_t code) const;

    // A code: the sign bit, 4 bits of decimals, 27 bits of digits; decimals
    // kWideMark say that the other 28 bits index the side array.
    static constexpr std::uint32_t kSignBit = 0x8000'0000u;
    static constexpr int kDecimalsShift = 27;
    static constexpr std::uint32_t kDigitsMask = (std::uint32_t(1) << kDecimalsShift) - 1;
    static constexpr std::uint32_t kWideMark = 0xF;
    static constexpr size_t kMaxWide = (size_t(1) << 28) - 1;   // the last index is the missing code

    CCsvBlockArray<std::uint32_t> m_codes;
    CCsvBlockArray<double> m_wide;
};
