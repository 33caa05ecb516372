#pragma once

#include "reports/CReportSheet.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

// The frame that every report sheet shares: names, header block, widths,
// date texts, chart placement and series styles. The builders run these
// steps and add their own table and series.

// What the station table says of a terminal, for its label: the station's
// type (6 is a QZ5P main unit) and, for an expansion unit, the unit's kind
// ('C' analog input, 'D' pulse input).
struct TerminalFacts {
    int stationType = 0;
    char unitKind = 0;
};

enum class ReportDateKind { Daily, Monthly, Demand };

// Zooms of the sheets (percent).
inline constexpr int kReportZoom = 86;
inline constexpr int kWideReportZoom = 85;   // historical and CSV instantaneous sheets

// Sheet rows and columns, 0-based.
inline constexpr int kColumnA = 0;
inline constexpr int kColumnB = 1;
inline constexpr int kColumnC = 2;
inline constexpr int kColumnD = 3;
inline constexpr int kColumnE = 4;
inline constexpr int kTitleRow = 3;          // row 4: the column titles of the energy tables
inline constexpr int kFirstTableRow = 4;     // row 5

// Graph items of daily and monthly energy graphs.
inline constexpr int kItemActiveEnergy = 0;
inline constexpr int kItemReactiveEnergy = 1;
inline constexpr int kItemApparentEnergy = 2;
inline constexpr int kItemDigitalValue = 10;
inline constexpr int kItemCount = 11;

inline constexpr int kStationTypeQz5p = 6;

// Time units of the daily graphs.
inline constexpr int kTimeUnitHalfHour = 0;
inline constexpr int kTimeUnitHour = 1;
inline constexpr int kHoursPerDay = 24;
inline constexpr int kHalfHoursPerDay = 48;

// Gap between the column groups of the report charts, percent of a column.
inline constexpr int kReportGapWidth = 100;

// strftime-like text of a local time: %Y %m %d %H %M %S %B (English month
// names whatever the process locale) and %%; other characters stand as they are.
QString FormatReportTime(const QDateTime& time, QStringView format);

// The date of a database report's chart title: English forms when the loaded
// language's user-interface font is "MS Sans Serif", numeric forms otherwise.
QString ReportDateText(const QDateTime& time, ReportDateKind kind);
bool UsesEnglishDates();
QString ReportDateText(const QDate& date, ReportDateKind kind);

// The days of the month of the date; 30 for a date that is not valid.
int MonthDayCount(const QDate& date);

// Cleans a sheet name in place: brackets become parentheses, the characters
// a sheet name cannot hold are removed, and so are apostrophes at its ends.
void CleanSheetName(QString& name);
// A name for a new sheet: the cleaned name cut to the spreadsheet's limit,
// or, when that is empty or already taken (compared whole and without regard
// to case), the name cut shorter with "_" and the suffix number, and further
// numbers until one is free.
QString UniqueSheetName(const QString& cleanedName, int suffix, const QStringList& takenNames);

// The B1 label of a terminal: "05", "05(M)" for a QZ5P, "05(2)" for unit 2,
// and " 5(2-CH1)\n" for the channel of an analog or pulse unit's own value.
QString FormatTerminalLabel(int terminal, int item, int channel, const TerminalFacts& facts);
// The unit that follows an energy axis title: "(kWh)", "(kvarh)", "(kVAh)" or nothing.
QString EnergyUnitText(int item);

// A missing point of a daily or monthly series: a digital value is missing
// only at its marker (-1e10 or below), any other item at every negative value.
bool IsMissingEnergyValue(int item, double value);
// A missing point of a series that may be negative (reactive power): only
// the markers -1 and -1e10.
bool IsMissingMarker(double value);

// Column A 5.63 wide and the spacer column right of the table 1.75 (none when negative).
void SetReportColumnWidths(CReportSheet& sheet, int spacerColumn);
// A1:B2: the owner ("局番:" or "グループ:"), the label as text, "コメント:" and the comment.
void WriteSheetHeader(CReportSheet& sheet, int ownerFlag, const QString& label, const QString& comment);
// The header of the CSV sheets: only the station and its number.
void WriteStationNumberHeader(CReportSheet& sheet, int station);
// The note of a sheet whose graph has no data, in the first row of its table.
void WriteNoDataNote(CReportSheet& sheet, int row);

// Hour labels of a day table: every hour with hourly slots, the hour on the
// second half hour with half-hour slots (rows beyond 24 of hourly slots are
// taken as half hours); nothing for another time unit.
void WriteHourLabels(CReportSheet& sheet, int firstRow, int rowCount, int timeUnit);
// Day labels of a month table: the calendar day of each row from the first day on.
void WriteDayLabels(CReportSheet& sheet, int firstRow, int rowCount, const QDate& firstDay);

// The chart object: the standard one right of a three-column table, or the
// wide one right of a four-column table.
ChartSpec& AddReportChart(CReportSheet& sheet, bool wide);
ChartSpec& AddReportChart(CReportSheet& sheet, const ChartPlacement& placement);
// The chart beside a table that ends at the given column, as far from it as
// the standard chart is from its table.
ChartPlacement ChartRightOf(int column);
// The chart below a table that ends at the given row, one row apart.
ChartPlacement ChartBelow(int row);
// Whether the sheet's columns up to the given one and a chart placed right of
// them fit on a landscape A4 page.
bool ChartFitsRightOf(const CReportSheet& sheet, int column);
// A series from the cells: its name in nameRow/column, its values in
// firstRow..lastRow of the column, and its category labels, when it has its
// own, in the same rows of labelColumn (negative: none).
ChartSeries ReportSeries(ChartSeriesType type, bool secondary, int nameRow, int column, int firstRow, int lastRow,
                         int labelColumn = -1);
// A value rounded to the two decimals the sheet shows it with, so that the
// cell holds what it shows.
double RoundedToHundredths(double value);
// Every second tick mark, labels at 45 degrees.
void StyleCategoryTicks(ChartAxis& axis);
// A column series in the palette's blue; the column groups 100 % apart.
void StyleBarSeries(ChartSpec& chart, int seriesIndex, ChartSeriesType type);
