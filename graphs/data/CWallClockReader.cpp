#include "graphs/data/CWallClockReader.h"

#include "graphs/data/GraphTime.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Only a MeasTime of the recorder's form takes the day of the one before:
// any other text is read whole.
double CWallClockReader::Seconds(QByteArrayView measTime)
{
    if (measTime.size() != kTimeLength)
        return m_rows == Rows::Monthly ? WallClockSeconds(measTime) : std::numeric_limits<double>::quiet_NaN();
    const QByteArrayView date = measTime.first(kDateLength);
    if (!m_known || !std::equal(date.begin(), date.end(), m_date.begin())) {
        m_midnight = WallClockSeconds(date);
        if (!std::isfinite(m_midnight)) {
            m_known = false;
            return m_midnight;
        }
        std::copy(date.begin(), date.end(), m_date.begin());
        m_known = true;
    }
    return m_midnight + SecondsOfDay(measTime);
}
