#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

// Value texts of setting items as numbers, in the C locale and without
// floating point: a text of two decimals such as "12.3" becomes exactly 1230.

// A plain decimal number: blanks around it, an optional sign, digits with at
// most one point and at least one digit. Exponents, "inf", "nan" and
// hexadecimal are no plain decimal numbers.
bool IsPlainDecimal(QStringView text);

// The held integer of a value text for an item of `decimals` decimals: the
// number times 10^decimals, further digits cut toward zero. None for a text
// that is no plain decimal number, or whose value does not fit 32 bits.
std::optional<std::int32_t> ScaledValue(QStringView text, int decimals);

// The text as a number for a comparison; none where ScaledValue has none.
std::optional<double> PlainDecimalValue(QStringView text);

// The number of the leading decimal digits of a text (blanks before them
// skipped), as a meter field or a radio caption starts; 0 without digits.
// Digits beyond nine are not read, so that no text overflows.
int LeadingNumber(QStringView text);
