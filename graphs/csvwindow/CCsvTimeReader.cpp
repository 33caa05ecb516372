#include "graphs/csvwindow/CCsvTimeReader.h"

#include "graphs/csvwindow/CCsvTable.h"
#include "model/NumberFormat.h"

namespace {

constexpr int kTwoDigitYearBase = 2000;
constexpr int kTwoDigitYearLimit = 100;
constexpr int kYearDigits = 4;
// The range of times the graph takes; outside it a time does not read.
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 3000;
constexpr int kMaxNumberDigits = 9;
constexpr int kHoursPerHalfDay = 12;

// A cursor over the field that reads as sscanf does: %d skips blanks, takes
// an optional sign and at least one digit; other format characters match
// exactly; a blank in the format skips any number of blanks.
class ScanCursor
{
public:
    explicit ScanCursor(std::string_view text) : m_text(text) {}

    void SkipBlanks()
    {
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
            ++m_pos;
    }

    bool Number(int& value, int* digitCount = nullptr)
    {
        SkipBlanks();
        bool negative = false;
        if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
            negative = m_text[m_pos++] == '-';
        int digits = 0;
        long long number = 0;
        while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
            number = number * 10 + (m_text[m_pos++] - '0');
            if (++digits > kMaxNumberDigits)
                return false;
        }
        if (digits == 0)
            return false;
        value = static_cast<int>(negative ? -number : number);
        if (digitCount)
            *digitCount = digits;
        return true;
    }

    bool Literal(char c)
    {
        if (m_pos >= m_text.size() || m_text[m_pos] != c)
            return false;
        ++m_pos;
        return true;
    }

    std::string_view Rest() const { return m_text.substr(m_pos); }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

    std::string_view m_text;
    size_t m_pos = 0;
};

// 12 AM is midnight and 12 PM noon; the other PM hours are 12 later.
int TwentyFourHour(int hour, std::string_view rest)
{
    if (CCsvTable::ContainsNoCase(rest, "PM"))
        return hour < kHoursPerHalfDay ? hour + kHoursPerHalfDay : hour;
    if (CCsvTable::ContainsNoCase(rest, "AM") && hour == kHoursPerHalfDay)
        return 0;
    return hour;
}

bool Exists(const CsvDateTime& t)
{
    return t.year >= kFirstYear && t.year <= kLastYear && t.month >= 1 && t.month <= 12 && t.day >= 1
           && t.day <= DaysInMonth(t.month, t.year) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0
           && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

// The number of a fixed run of digits; -1 when one of them is no digit.
int FixedNumber(std::string_view text, size_t first, size_t digits)
{
    int value = 0;
    for (size_t i = first; i < first + digits; ++i) {
        const unsigned digit = unsigned(static_cast<unsigned char>(text[i])) - '0';
        if (digit > 9)
            return -1;
        value = value * 10 + int(digit);
    }
    return value;
}

// The stamp of this program's own logs, "2024/05/01 12:34:56", read at a
// glance. Its year has four digits, so it reads in either order as the
// scan below reads it; a field of any other form goes the scanning way.
bool ReadOwnStamp(std::string_view field, CsvDateTime& t)
{
    struct Separator {
        size_t at;
        char what;
    };
    constexpr size_t kStampLength = 19;
    constexpr Separator kSeparators[] = {{4, '/'}, {7, '/'}, {10, ' '}, {13, ':'}, {16, ':'}};
    if (field.size() != kStampLength)
        return false;
    for (const Separator& separator : kSeparators)
        if (field[separator.at] != separator.what)
            return false;
    t.year = FixedNumber(field, 0, 4);
    t.month = FixedNumber(field, 5, 2);
    t.day = FixedNumber(field, 8, 2);
    t.hour = FixedNumber(field, 11, 2);
    t.minute = FixedNumber(field, 14, 2);
    t.second = FixedNumber(field, 17, 2);
    return t.year >= 0 && t.month >= 0 && t.day >= 0 && t.hour >= 0 && t.minute >= 0 && t.second >= 0;
}

// The six numbers as sscanf reads "%d/%d/%d %d:%d:%d", the date in the given
// order; rest gets what follows them.
bool ScanFields(std::string_view field, CCsvTimeReader::DateOrder order, CsvDateTime& t, std::string_view& rest)
{
    ScanCursor cursor(field);
    int first = 0;
    int second = 0;
    int third = 0;
    int firstDigits = 0;
    const bool read = cursor.Number(first, &firstDigits) && cursor.Literal('/') && cursor.Number(second)
                      && cursor.Literal('/') && cursor.Number(third) && cursor.Number(t.hour) && cursor.Literal(':')
                      && cursor.Number(t.minute) && cursor.Literal(':') && cursor.Number(t.second);
    if (!read)
        return false;
    if (order == CCsvTimeReader::DateOrder::MonthFirst && firstDigits < kYearDigits) {
        t.month = first;
        t.day = second;
        t.year = third;
    } else {
        t.year = first;
        t.month = second;
        t.day = third;
    }
    rest = cursor.Rest();
    return true;
}

} // namespace

std::optional<CsvDateTime> CCsvTimeReader::Parse(std::string_view field) const
{
    CsvDateTime t;
    std::string_view rest;
    if (!ReadOwnStamp(field, t) && !ScanFields(field, m_order, t, rest))
        return std::nullopt;
    if (t.year >= 0 && t.year < kTwoDigitYearLimit)
        t.year += kTwoDigitYearBase;
    t.hour = TwentyFourHour(t.hour, rest);
    if (!Exists(t))
        return std::nullopt;
    return t;
}

std::optional<qint64> CCsvTimeReader::Read(std::string_view field)
{
    const std::optional<CsvDateTime> local = Parse(field);
    if (!local)
        return std::nullopt;
    return m_clock.Convert(*local);
}
