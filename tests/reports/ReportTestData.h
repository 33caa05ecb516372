/*
 * Builds predictable series for the report tests and one ready-made daily sheet. The sheet takes
 * its totals from its own hourly values, so the two series agree: the values run from 1 to 24 and
 * the last total is 300.
 */
#pragma once

#include "reports/CExcelReport.h"

#include <QTemporaryDir>
#include <vector>

// Small series for the sheet tests.
inline std::vector<double> Ramp(int count, double start = 1, double step = 1)
{
    // count must not be negative: the cast would turn it into a huge size.
    std::vector<double> values(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        values[static_cast<size_t>(i)] = start + i * step;
    return values;
}

inline std::vector<double> RunningTotal(const std::vector<double>& values)
{
    std::vector<double> totals(values.size());
    double sum = 0;
    for (size_t i = 0; i < values.size(); ++i)
        totals[i] = sum += values[i];
    return totals;
}

// Adds a daily active-energy sheet of 24 hours for a station.
inline ReportResult AddHourlyStationSheet(CExcelReport& report, int station, QString name)
{
    const std::vector<double> values = Ramp(24);
    return report.AddDailyStationSheet(QDate(2024, 5, 1), station, QStringLiteral("comment"), kTimeUnitHour, values,
                                       RunningTotal(values), 24, 0, name, kItemActiveEnergy, 0, TerminalFacts{});
}
