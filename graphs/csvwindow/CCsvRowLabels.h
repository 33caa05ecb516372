#pragma once

#include "graphs/csvwindow/CCsvLocalClock.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// The labels of a chart's rows, one per slot, made when they are asked for:
// a day of seconds has 86 400 rows, of which the chart labels a hundred or
// so. The slots' times are shared, not copied.
class CCsvRowLabels
{
public:
    CCsvRowLabels() = default;
    // times: the start of each slot; unit: the time unit that sets the form.
    CCsvRowLabels(QList<qint64> times, int unit);

    int Count() const { return static_cast<int>(m_times.size()); }
    // The label of a row below Count(): its slot's local time in the unit's
    // form. Rows asked for in order cost a zone lookup an hour.
    QString Label(int row) const;

private:
    QList<qint64> m_times;
    const char* m_format = "";
    mutable CCsvLocalClock m_clock;
};
