#pragma once

#include "graphs/data/GraphSeries.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class CExcelReport;

// One graph of the database graph window as a report sheet takes it: what
// the window hands over when the user saves the selected graph. Values,
// group member series included, are rounded for the report already.
struct DbGraphReport {
    int kind = 0;  // GraphKind
    bool isGroup = false;
    int number = 0;  // terminal index or group number 1..16
    QString displayName;
    QString sheetName;
    int timeUnit = 0;
    int item = 0;
    int channel = 0;
    int stationType = 0;  // the terminal's TYPE; the model type of the historical sheet
    int unitKind = 0;     // UnitKind of an expansion unit, else 0
    QDate reportDate;     // the day, or the first day of a monthly range
    QDateTime windowStart;  // the demand window
    int rows = 0;
    std::array<std::vector<double>, 3> series;
    int seriesCount = 0;  // historical series
    std::vector<GroupMemberSeries> members;
    int membersLeftOut = 0;  // members of the group that are not in members
    double target = 0;    // the demand target
    double forecast = 0;  // the predicted demand of the window's last minute
    double setValue = 0;  // the power-factor set value
};

// Writes the report as a workbook at path (path gets the name it was saved
// under) on the report object lent to the window, or on one of the
// writer's own when none was lent. The message for the user: empty when the
// workbook was saved.
//
// The report builders lie in a folder of the same layer as the graphs, so
// the program plugs the writer in at start-up.
using DbGraphReportWriter = std::function<QString(CExcelReport* excel, const DbGraphReport& report, QString& path)>;
void SetDbGraphReportWriter(DbGraphReportWriter writer);
// The writer plugged in, or an empty function.
const DbGraphReportWriter& GetDbGraphReportWriter();
