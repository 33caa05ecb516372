#pragma once

#include <QByteArrayView>

#include <array>

// WallClockSeconds of the MeasTimes of rows read one after another: the
// rows of a day share its date, which is worked out once for them, not
// again for each of a month's rows.
class CWallClockReader
{
public:
    double Seconds(QByteArrayView measTime);

private:
    static constexpr qsizetype kDateLength = 10;  // "YYYY-MM-DD"
    static constexpr qsizetype kTimeLength = 19;  // "YYYY-MM-DD HH:MM:SS"

    std::array<char, kDateLength> m_date{};
    bool m_known = false;
    double m_midnight = 0;
};
