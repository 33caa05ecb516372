/*
 * Makes a chart's row labels on request, through a clock that remembers an hour between calls.
 */
#include "graphs/csvwindow/CCsvRowLabels.h"

#include "graphs/csvwindow/CCsvSlots.h"

#include <utility>

CCsvRowLabels::CCsvRowLabels(QList<qint64> times, int unit)
    : m_times(std::move(times)), m_format(CCsvSlots::LabelFormat(unit))
{
}

QString CCsvRowLabels::Label(int row) const { return m_clock.FormatLabel(m_times[row], m_format); }
