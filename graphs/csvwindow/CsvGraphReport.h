#pragma once

#include "graphs/csvwindow/CsvSlotTable.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class CExcelReport;

// The shown CSV graph as a report sheet takes it: what the window hands
// over when the user saves the graph as a workbook.
struct CsvGraphReport {
    int station = 0;
    QString chartTitle;                   // the display range, "start - end"
    QString sheetName;                    // the item's name
    bool withRunningTotal = false;        // interval values with their running total (energies, counts)
    int powerFlag = 0;                    // 1 for instantaneous power
    QString timeFormat;                   // strftime-style format of the row labels
    QStringList seriesTitles;             // of the instantaneous kinds, one for each series
    std::array<QString, 2> axisTitles;    // left and right value axis
    const CsvSlotTable* timeSlots = nullptr;
};

// Writes a CSV graph report as a workbook at path (path gets the name it was
// saved under, its extension included) on the report object lent to the
// window, or on one of the writer's own when none was lent. Returns the
// message for the user: empty when the workbook was saved.
//
// The report builders lie in a folder of the same layer as the graphs, so
// the program plugs the writer in at start-up.
using CsvGraphReportWriter = std::function<QString(CExcelReport* excel, const CsvGraphReport& report, QString& path)>;
void SetCsvGraphReportWriter(CsvGraphReportWriter writer);
// The writer plugged in, or an empty function.
const CsvGraphReportWriter& GetCsvGraphReportWriter();
