#pragma once

#include "graphs/csvwindow/CCsvRowLabels.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// A chart of the CSV graph as plain data: what the window then sets on the
// chart control, member by member. Colours are COLORREF (0x00BBGGRR).
struct CsvChartSeries {
    int axis = 1;      // 1 left, 2 right
    int marker = 1;    // square markers at the points
    int type = 0;      // 0 line, 1 bar
    unsigned color = 0;
    QString title;
};

struct CsvChartAxis {
    bool set = false;        // the build sets this axis; an axis not set keeps what the chart had
    bool titleFont = false;  // the build gives it the axis-title font
    QString title;
    double maximum = 1.0;
    double minimum = 0.0;
    double interval = 0.25;
};

struct CsvChartData {
    static constexpr int kLeftAxis = 1;
    static constexpr int kRightAxis = 2;

    int rowCount = 0;
    int columnCount = 0;
    CCsvRowLabels rowLabels;                // rowCount labels, made when asked for
    // rowCount x columnCount, row by row; a list that the chart takes as it is.
    QList<double> cells;
    std::vector<CsvChartSeries> series;    // columnCount entries
    std::array<CsvChartAxis, 3> axes;      // 0 X axis (never set here), 1 left, 2 right
    QString title;
    int visiblePens = 1;                   // pen buttons shown: 1..3
    int droppedSeries = 0;                 // series beyond the chart's 16

    double Cell(int row, int column) const { return cells[qsizetype(row) * columnCount + column]; }
};
