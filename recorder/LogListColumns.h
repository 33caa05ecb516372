#pragma once

#include "model/StationRecord.h"
#include "recorder/LogLayout.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The columns of the logging view's list: a running number, the time and
// the value columns of the shown unit's log layout, so that a row read back
// from the temporary log and a row made from the station table fill the
// same columns. Every log layout has a column set of its own.

enum class ListAlignment { Right, Centre };

struct LogListColumn {
    int titleId;  // string of the column title
    int width;    // pixels
    ListAlignment alignment;
};

// The columns of the list for a log layout: "No.", the time, then one per
// value column of the layout.
std::vector<LogListColumn> LogListColumns(const LogLayout& layout);

// The value cells of a new record's row, without their commas: the log
// line's cells, except that the QZ9H's currents and voltages show two
// decimals and the QZ2E's frequency one. A failed poll shows "Error" in
// every value column.
QStringList LogListValueCells(const LogLayout& layout, const LayoutInput& input, bool failed);

// The row of a new record as the text of a log line (time stamp and cells
// joined by ","), which the list cuts into its columns as it cuts a line
// read from the file.
QString LogListRowText(std::int64_t recordTime, const QStringList& cells);
