#pragma once

#include <QPoint>
#include <QPolygon>

#include <vector>

// The runs of a line column as the pen draws them, point by point. Points
// that share one x (more rows than the plot has units) join into vertical
// strokes; only the first, lowest, highest and last of them are kept, which
// covers the same pixels with far fewer segments.
class CPolylineBuilder
{
public:
    void Add(QPoint point);
    // The pen lifts: the next point starts a new run.
    void Break();
    // The runs, each of at least one point.
    const std::vector<QPolygon>& Runs();

private:
    void flushColumn();
    void append(QPoint point);

    std::vector<QPolygon> m_runs;
    bool m_inRun = false;
    bool m_inColumn = false;
    int m_x = 0;
    int m_firstY = 0;
    int m_minY = 0;
    int m_maxY = 0;
    int m_lastY = 0;
};
