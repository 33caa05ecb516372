#pragma once

#include "graphs/csvwindow/CCsvLocalClock.h"

#include <optional>
#include <string_view>

// Reads the date and time in the first field of a CSV data line: six numbers
// as "%d/%d/%d %d:%d:%d" reads them, optionally followed by AM or PM.
//
// The order of the date is year/month/day, or month/day/year for the English
// texts; a first number of four digits is a year in either order (this
// program stamps its own logs "%Y/%m/%d %H:%M:%S" in every language). A year
// below 100 counts from 2000. In the twelve-hour form 12 AM is hour 0 and
// 12 PM is hour 12. A field that lacks one of the six numbers or holds a date
// or time that does not exist (month 13, 31 April, 24:00) does not read.
class CCsvTimeReader
{
public:
    enum class DateOrder { YearFirst, MonthFirst };

    explicit CCsvTimeReader(DateOrder order) : m_order(order) {}

    std::optional<CsvDateTime> Parse(std::string_view field) const;
    // Seconds since 1970 of the field's local time.
    std::optional<qint64> Read(std::string_view field);

private:
    DateOrder m_order;
    CCsvLocalClock m_clock;
};
