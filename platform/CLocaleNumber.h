#pragma once

#include <QString>

// Numbers as the program's files, SQL and frames hold them: always in the C
// locale, whatever locale the process runs under (Qt sets the user's locale
// at start, so the printf family is no option for file text).

// "%d".
QString FormatDecimal(long long value);

// "%.<decimals>f", six decimals by default as "%f" has it. Rounds to nearest;
// infinities and NaN give "inf", "-inf", "nan" or "-nan". Decimals are kept within
// 0..kMaxFixedDecimals.
constexpr int kMaxFixedDecimals = 30;
QString FormatFixed(double value, int decimals = 6);

// Where the digits of a C number in text begin: after the leading blanks
// and an optional sign, as strtol and strtod skip them.
struct NumberStart
{
    qsizetype digits = 0;
    bool negative = false;
};
NumberStart FindNumberStart(const QString& text);

// The integer at the start of text, as the private-profile functions read
// one: leading blanks skipped, an optional sign, then decimal digits up to
// the first other character ("55zz" is 55, "abc" and "" are 0). A number
// beyond the int range saturates at INT_MAX or INT_MIN.
int ParseLeadingInt(const QString& text);

// The decimal number at the start of text, as strtod reads it but in the C
// locale, without "inf", "nan" or hexadecimal forms; 0 when there is none.
double ParseLeadingDouble(const QString& text);
