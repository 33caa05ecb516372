#pragma once

#include <QByteArrayView>

#include <array>

// WallClockSeconds of the MeasTimes of rows read one after another: the
// rows of a day share its date, which is worked out once for them, not
// again for each of a month's rows.
//
// A Daily row's time is read only in the recorder's form: SQL sorts a date
// alone, or a time without its seconds, before that day's first second, so
// such a row would lie in one day for the queries and in another for the
// walks over them. A Monthly row's date alone is its day.
class CWallClockReader
{
public:
    enum class Rows { Daily, Monthly };

    explicit CWallClockReader(Rows rows) : m_rows(rows) {}

    // NaN for a time that does not read.
    double Seconds(QByteArrayView measTime);

private:
    static constexpr qsizetype kDateLength = 10;  // "YYYY-MM-DD"
    static constexpr qsizetype kTimeLength = 19;  // "YYYY-MM-DD HH:MM:SS"

    Rows m_rows;
    std::array<char, kDateLength> m_date{};
    bool m_known = false;
    double m_midnight = 0;
};
