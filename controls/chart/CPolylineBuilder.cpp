#include "controls/chart/CPolylineBuilder.h"

#include <algorithm>

void CPolylineBuilder::Add(QPoint point)
{
    if (m_inColumn && point.x() == m_x) {
        m_minY = std::min(m_minY, point.y());
        m_maxY = std::max(m_maxY, point.y());
        m_lastY = point.y();
        return;
    }
    flushColumn();
    if (!m_inRun) {
        m_runs.emplace_back();
        m_inRun = true;
    }
    m_inColumn = true;
    m_x = point.x();
    m_firstY = m_minY = m_maxY = m_lastY = point.y();
}

void CPolylineBuilder::Break()
{
    flushColumn();
    m_inRun = false;
}

const std::vector<QPolygon>& CPolylineBuilder::Runs()
{
    flushColumn();
    return m_runs;
}

// The strokes first -> lowest -> highest -> last at one x cover every pixel
// between the lowest and the highest point, as the strokes between the
// points themselves do, and end where the next segment starts.
void CPolylineBuilder::flushColumn()
{
    if (!m_inColumn)
        return;
    m_inColumn = false;
    for (int y : {m_firstY, m_minY, m_maxY, m_lastY})
        append(QPoint(m_x, y));
}

void CPolylineBuilder::append(QPoint point)
{
    QPolygon& run = m_runs.back();
    if (run.isEmpty() || run.constLast() != point)
        run.append(point);
}
