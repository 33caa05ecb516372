/*
 * Turns the panel's value texts into numbers, two-decimal readings and characters placed on digit
 * cells. Parsing is done by hand over ASCII digits, so no locale plays a part, and rounding works
 * on digit strings, so binary fractions cannot shift a half. Val takes the number at the start and
 * ignores the rest, while FormatTwoDecimals needs the whole text to be a number.
 */
#include "controls/frontpanel/CValueText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// ASCII digits only, unlike QChar::isDigit, which also takes digits of other scripts; this keeps
// the narrowing to char in the parsers lossless.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// The decimal number of a text split into its parts; valid when the whole text
// (blanks aside) is one.
struct DecimalParts
{
    bool valid = false;
    bool negative = false;
    std::string integer;
    std::string fraction;
};

DecimalParts splitDecimal(const QString& text)
{
    DecimalParts parts;
    int i = 0;
    const int n = int(text.size());
    while (i < n && isBlank(text[i]))
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        parts.negative = text[i] == u'-';
        ++i;
    }
    while (i < n && isDigit(text[i]))
        parts.integer.push_back(char(text[i++].unicode()));
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i]))
            parts.fraction.push_back(char(text[i++].unicode()));
    }
    while (i < n && isBlank(text[i]))
        ++i;
    // Stopping short of the end means foreign characters, so "1e3" and "1 2" are invalid. One side
    // of the point may be empty: "5." and ".5" pass, a lone "." or sign does not.
    parts.valid = i == n && !(parts.integer.empty() && parts.fraction.empty());
    return parts;
}

// Adds one to a string of decimal digits.
std::string incremented(std::string digits)
{
    // Carries from the last digit: "199" becomes "200"; with "999" the carry runs past the front
    // and a new digit makes "1000".
    int k = int(digits.size()) - 1;
    while (k >= 0 && digits[size_t(k)] == '9')
        digits[size_t(k--)] = '0';
    if (k < 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[size_t(k)];
    return digits;
}

} // namespace

double CValueText::Val(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && isBlank(text[i]))
        ++i;
    std::string number;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        // std::from_chars accepts a leading minus but not a plus, so only the minus is copied.
        if (text[i] == u'-')
            number.push_back('-');
        ++i;
    }
    bool anyDigit = false;
    while (i < n && isDigit(text[i])) {
        number.push_back(char(text[i++].unicode()));
        anyDigit = true;
    }
    if (i < n && text[i] == u'.') {
        number.push_back('.');
        ++i;
        while (i < n && isDigit(text[i])) {
            number.push_back(char(text[i++].unicode()));
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Out of range either way: a digit before the point makes it huge,
        // which every limit test must see as beyond range; otherwise it is a
        // vanishing fraction.
        const size_t point = number.find('.');
        const size_t firstNonZero = number.find_first_of("123456789");
        if (firstNonZero == std::string::npos || (point != std::string::npos && firstNonZero > point))
            return 0.0;
        return number.front() == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    return value;
}

QString CValueText::FormatTwoDecimals(const QString& text)
{
    const DecimalParts parts = splitDecimal(text);
    if (!parts.valid)
        return text;
    std::string integer = parts.integer;
    const size_t firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? std::string("0") : integer.substr(firstNonZero);
    // The padding makes the two kept decimals and the rounding digit exist even for an empty
    // fraction. For "-1.995" hundredths is "199", the third decimal 5 raises it to "200", and the
    // result is "-2.00".
    std::string fraction = parts.fraction + "000";
    std::string hundredths = integer + fraction.substr(0, 2);
    if (fraction[2] >= '5')
        hundredths = incremented(hundredths);
    const std::string whole = hundredths.substr(0, hundredths.size() - 2);
    const std::string decimals = hundredths.substr(hundredths.size() - 2);
    // Tested after rounding, so "-0.004" gives "0.00" without a minus.
    const bool zero = hundredths.find_first_not_of('0') == std::string::npos;
    std::string out = (parts.negative && !zero ? "-" : "") + (whole.empty() ? "0" : whole) + "." + decimals;
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

CValueText::Aligned CValueText::Align(const QString& value, int cells)
{
    if (!value.contains(u'.'))
        return {RightPadded(value, cells), 0};
    // "12.5" on 4 cells is padded to 5 characters, " 12.5"; taking out the point leaves " 125"
    // with point 4.
    return SplitPoint(RightPadded(value, cells + 1));
}

QString CValueText::RightPadded(const QString& text, int n, QChar fill)
{
    // QString::right returns the whole text for a negative count, so this case ends here.
    if (n <= 0)
        return {};
    if (text.size() >= n)
        return text.right(n);
    return QString(n - int(text.size()), fill) + text;
}

CValueText::Aligned CValueText::SplitPoint(const QString& text)
{
    Aligned aligned;
    aligned.point = int(text.indexOf(u'.')) + 1;
    aligned.text = text;
    aligned.text.remove(u'.');
    return aligned;
}
