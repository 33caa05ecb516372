#pragma once

#include "reports/CReportSheet.h"
#include "reports/ReportResult.h"
#include "reports/ReportSheetFrame.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <span>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// One row of a CSV graph as the CSV sheets take it: the time of the row
// (seconds since 1970, shown in local time) and its values. The caller owns
// the values.
struct CsvReportRow {
    qint64 time = 0;
    std::span<const double> values;
};

// The spreadsheet export object: the one workbook (.xlsx) of the current
// export. An export runs Open, one or more sheet builders (each adds one
// worksheet), then SaveAndClose; Close discards the workbook in progress
// (a Cancel between two sheets). Nothing here touches a window, so a worker
// thread may run a whole export; one export at a time per object. Every
// step returns a ReportResult, and the caller shows its Message().
//
// Builders read the caller's arrays only during the call; the sheet-name
// text is cleaned in place (the caller sees the cleaned, not the suffixed,
// name). Texts come from the string table of the current language when the
// sheet is written.
class CExcelReport
{
public:
    CExcelReport() = default;
    ~CExcelReport();
    CExcelReport(const CExcelReport&) = delete;
    CExcelReport& operator=(const CExcelReport&) = delete;

    // A new, empty workbook. An open workbook is discarded first.
    ReportResult Open();
    bool IsOpen() const { return m_workbook != nullptr; }
    // The report sheets added since Open.
    int SheetCount() const { return static_cast<int>(m_sheetNames.size()); }
    const QStringList& SheetNames() const { return m_sheetNames; }

    // Writes the workbook to path and closes it, open or not afterwards. The
    // path gets the extension .xlsx and a file name that the file system can
    // hold; the caller's text is updated. The file is written beside the
    // target under a temporary name and renamed over it only when complete,
    // so a failure leaves an existing file as it was.
    ReportResult SaveAndClose(QString& path);
    // Discards the workbook in progress; nothing is written.
    void Close();

    // Daily and monthly energy of a station or an expansion unit: interval
    // values as columns, the running total as a line on the secondary axis.
    ReportResult AddDailyStationSheet(const QDate& reportDate, int terminal, const QString& comment, int timeUnit,
                                      std::span<const double> values, std::span<const double> totals, int rowCount,
                                      int ownerFlag, QString& sheetName, int item, int channel,
                                      const TerminalFacts& facts);
    ReportResult AddMonthlyStationSheet(int terminal, const QString& comment, const QDate& reportMonth,
                                        std::span<const double> values, std::span<const double> totals, int dayCount,
                                        int ownerFlag, QString& sheetName, int item, int channel,
                                        const TerminalFacts& facts);

    // Daily and monthly energy of a group: member columns stacked, their row
    // totals as formulas, the group's running total as a line on the
    // secondary axis. Member values: kGroupMemberSlots per member, member j
    // from j * kGroupMemberSlots.
    static constexpr int kGroupMemberSlots = 48;
    static constexpr int kMaxGroupMembers = 10;
    ReportResult AddDailyGroupSheet(const QDate& reportDate, int group, const QString& name, int timeUnit,
                                    std::span<const double> memberValues, std::span<const double> cumulative,
                                    std::span<const int> memberStations, int memberCount, int rowCount,
                                    int groupFlag, QString& sheetName, int item);
    ReportResult AddMonthlyGroupSheet(int group, const QString& name, const QDate& reportMonth,
                                      std::span<const double> memberValues, std::span<const double> cumulative,
                                      std::span<const int> memberStations, int memberCount, int rowCount,
                                      int groupFlag, QString& sheetName, int item);

    // The demand of a 30-minute window: measured minutes (negative: not
    // measured), the forecast line from the last measured minute to minute
    // 30, and the target as a flat line.
    static constexpr int kDemandMinutes = 31;
    ReportResult AddDemandSheet(int number, const QString& name, const QDateTime& windowStart,
                                std::span<const double> values, int count, int groupFlag, QString& sheetName,
                                double target, double forecast);

    // The power factor of a day per slot (negative: no value) and the set value.
    ReportResult AddPowerFactorSheet(const QDate& reportDate, int number, const QString& name, int timeUnit,
                                     std::span<const double> values, int count, QString& sheetName,
                                     double setValue);

    // Up to three series of power, current or voltage over a day. seriesCount
    // is the number of series the graph data holds (0..3); with none the
    // sheet is skipped. Series 2 and 3 may be empty when not given.
    ReportResult AddHistoricalSheet(const QDate& reportDate, int number, const QString& name, int timeUnit, int item,
                                    int modelType, std::span<const double> series1, int rowCount,
                                    QString& sheetName, int groupFlag, std::span<const double> series2,
                                    std::span<const double> series3, int seriesCount);

    // CSV graph of an instantaneous quantity: up to three series; with the
    // power flag and three series the third lies on the secondary axis and
    // both value axes share one scale.
    ReportResult AddCsvInstantSheet(int station, const QString& chartTitle, QString& sheetName,
                                    std::span<const CsvReportRow> rows, int rowCount,
                                    const std::array<QString, 3>& seriesNames,
                                    const std::array<QString, 2>& axisTitles, int powerFlag,
                                    const QString& timeFormat);
    // CSV graph of an energy: interval values as columns, the running total
    // as a line on the secondary axis.
    ReportResult AddCsvEnergySheet(int station, const QString& chartTitle, QString& sheetName,
                                   std::span<const CsvReportRow> rows, int rowCount,
                                   const std::array<QString, 2>& axisTitles, const QString& timeFormat);

private:
    struct ChartPartReplacement {
        QString sheetName;
        QByteArray xml;
    };

    // A new sheet named from the caller's text (cleaned in place) and unique
    // in the workbook.
    CReportSheet NewSheet(QString& sheetName, int suffix, int zoom);
    // Writes a complete sheet into the workbook.
    ReportResult CommitSheet(const CReportSheet& sheet);
    ReportResult WriteCells(lxw_worksheet* worksheet, const CReportSheet& sheet);
    // shiftPixels: how far the columns left of the chart grew beyond their set widths.
    ReportResult PlaceChart(lxw_worksheet* worksheet, const CReportSheet& sheet, int shiftPixels);
    lxw_format* CellFormat(const ReportCell& cell);
    ReportResult WritePackage(const QString& temporaryPath);
    ReportResult AddGroupSheet(bool monthly, const QDate& reportDate, int group, const QString& name, int timeUnit,
                               std::span<const double> memberValues, std::span<const double> cumulative,
                               std::span<const int> memberStations, int memberCount, int rowCount, int groupFlag,
                               QString& sheetName, int item);
    ReportResult AddStationSheet(bool monthly, const QDate& reportDate, int terminal, const QString& comment,
                                 int timeUnit, std::span<const double> values, std::span<const double> totals,
                                 int rowCount, int ownerFlag, QString& sheetName, int item, int channel,
                                 const TerminalFacts& facts);

    lxw_workbook* m_workbook = nullptr;
    QStringList m_sheetNames;
    std::vector<ChartPartReplacement> m_chartParts;
    // Formats by (grid, number format); the workbook owns them.
    std::vector<std::pair<int, lxw_format*>> m_formats;
};
