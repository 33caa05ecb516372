/*
 * Prepares the parts that report sheets have in common: names, header cells, row labels, date
 * texts, chart positions and series styles. The functions keep no state; they change the sheet,
 * chart or name handed in, or return a value. A sheet name goes through CleanSheetName first and
 * UniqueSheetName second, as the latter cuts the name but removes no forbidden characters. Column
 * widths have to be set before ChartFitsRightOf is asked, because it adds up the widths the sheet
 * has at that moment.
 */
#include "reports/ReportSheetFrame.h"

#include "platform/CResources.h"
#include "platform/TextCut.h"
#include "reports/ReportStrings.h"

#include <QLocale>
#include <cmath>

namespace {

constexpr auto kEnglishUiFont = "MS Sans Serif";

// Spreadsheet limits and conventions of sheet names.
constexpr qsizetype kMaxSheetNameLength = 31;
// 26 characters leave five for the ending, enough for "_" and a four-digit suffix within the limit
// of 31.
constexpr qsizetype kSuffixedBaseLength = 26;
// The array also holds the literal's closing zero, which CleanSheetName steps over.
constexpr char16_t kRemovedFromSheetNames[] = u":\\/*?";

constexpr double kFirstColumnWidth = 5.63;
constexpr double kSpacerColumnWidth = 1.75;

// Chart objects in points: standard right of a three-column table, wide right of four.
constexpr ChartPlacement kStandardChart{0, 0, 160, 0, 594, 499};
constexpr ChartPlacement kWideChart{0, 0, 214, 0, 648, 499};

// The page a sheet should fit on across: landscape A4 (297 mm).
constexpr double kLandscapeA4Points = 841.89;

constexpr int kTicksEvery = 2;
constexpr int kTickLabelDegrees = 45;

constexpr double kAnalogMissingMarker = -1e10;
constexpr double kMissingMarker = -1;

// A terminal above 100 carries its unit in the hundreds and its station in the last two digits:
// 205 is station 5 of unit 2.
constexpr int kUnitsPerStation = 100;

struct DateFormats {
    const char* english;
    const char* numeric;
};

// Indexed by the value of ReportDateKind, so the rows must keep the order Daily, Monthly, Demand.
constexpr DateFormats kDateFormats[] = {
    {"%B %d, %Y", "%Y/%m/%d"},                // daily, historical, power factor
    {"%B, %Y", "%Y/%m"},                      // monthly
    {"%B %d, %Y %H:%M ", "%Y/%m/%d %H:%M "},  // demand
};

// Pads to two digits but does not cut: 5 gives "05", 100 stays "100".
QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString TrimApostrophes(QString name)
{
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    while (name.endsWith(u'\''))
        name.chop(1);
    return name;
}

bool IsTaken(const QString& name, const QStringList& takenNames)
{
    for (const QString& taken : takenNames) {
        if (taken.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The width in points of the columns A up to and including lastColumn.
double ColumnsWidthPoints(const std::map<int, double>& widths, int lastColumn)
{
    double pixels = 0;
    for (int column = 0; column <= lastColumn; ++column)
        pixels += ColumnPixels(widths, column);
    return pixels / kPixelsPerPoint;
}

} // namespace

// Copies the format character by character and puts a field of the time in place of each known
// code. At seven minutes past nine, "%H:%M " gives "09:07 ", with the closing space kept.
QString FormatReportTime(const QDateTime& time, QStringView format)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    QString text;
    for (qsizetype i = 0; i < format.size(); ++i) {
        // A percent sign at the very end has no code after it and is copied as it stands.
        if (format[i] != u'%' || i + 1 == format.size()) {
            text.append(format[i]);
            continue;
        }
        // Moves i onto the code, so that the loop goes on behind it and does not copy the code as
        // text.
        const QChar code = format[++i];
        switch (code.unicode()) {
        case u'Y':
            text.append(QString::number(date.year()));
            break;
        case u'y':
            text.append(TwoDigits(date.year() % 100));
            break;
        case u'm':
            text.append(TwoDigits(date.month()));
            break;
        case u'd':
            text.append(TwoDigits(date.day()));
            break;
        case u'B':
            text.append(QLocale(QLocale::English).standaloneMonthName(date.month(), QLocale::LongFormat));
            break;
        case u'H':
            text.append(TwoDigits(clock.hour()));
            break;
        case u'M':
            text.append(TwoDigits(clock.minute()));
            break;
        case u'S':
            text.append(TwoDigits(clock.second()));
            break;
        case u'%':
            text.append(u'%');
            break;
        default:
            // An unknown code keeps its percent sign: "%Q" comes out as "%Q".
            text.append(u'%').append(code);
            break;
        }
    }
    return text;
}

QString ReportDateText(const QDateTime& time, ReportDateKind kind)
{
    // The QDate overload relies on this check too: an invalid date makes an invalid QDateTime and
    // so an empty text.
    if (!time.isValid())
        return {};
    const DateFormats& formats = kDateFormats[static_cast<int>(kind)];
    return FormatReportTime(time, QString::fromLatin1(UsesEnglishDates() ? formats.english : formats.numeric));
}

bool UsesEnglishDates()
{
    return LoadResString(ReportStrings::kUiFontName) == QLatin1String(kEnglishUiFont);
}

QString ReportDateText(const QDate& date, ReportDateKind kind)
{
    return ReportDateText(QDateTime(date, QTime(0, 0)), kind);
}

int MonthDayCount(const QDate& date)
{
    constexpr int kUnknownMonthDays = 30;
    return date.isValid() ? date.daysInMonth() : kUnknownMonthDays;
}

void CleanSheetName(QString& name)
{
    name.replace(u'[', u'(');
    name.replace(u']', u')');
    for (char16_t removed : kRemovedFromSheetNames) {
        if (removed != 0)
            name.remove(QChar(removed));
    }
    // Comes last because removing a character can bring an apostrophe to an end of the name: ":'A"
    // becomes "'A" and then "A".
    name = TrimApostrophes(name);
}

// Tries the whole name, then endings until one is free. With "Plant" taken and suffix 5 the
// candidates are "Plant_5", "Plant_5_2", "Plant_5_3" and so on. The last number changes with each
// further attempt, so a finite list of taken names cannot block them all.
QString UniqueSheetName(const QString& cleanedName, int suffix, const QStringList& takenNames)
{
    // Trimmed again after the cut, which can leave an apostrophe as the last character.
    const QString whole = TrimApostrophes(CutText(cleanedName, kMaxSheetNameLength));
    if (!whole.isEmpty() && !IsTaken(whole, takenNames))
        return whole;
    for (int attempt = 1;; ++attempt) {
        QString ending = u'_' + QString::number(suffix);
        if (attempt > 1)
            ending += u'_' + QString::number(attempt);
        // A long ending takes room from the base: "_1234_2" has 7 characters, so 24 remain for the
        // name.
        const qsizetype baseLength = std::min(kSuffixedBaseLength, kMaxSheetNameLength - ending.size());
        const QString candidate = CutText(cleanedName, baseLength) + ending;
        if (!IsTaken(candidate, takenNames))
            return candidate;
    }
}

QString FormatTerminalLabel(int terminal, int item, int channel, const TerminalFacts& facts)
{
    // Up to 100 the number is the station itself and stationType may add "(M)"; above that,
    // stationType is not looked at, and unitKind and item decide the form.
    if (terminal <= kUnitsPerStation) {
        return facts.stationType == kStationTypeQz5p ? TwoDigits(terminal) + QStringLiteral("(M)")
                                                     : TwoDigits(terminal);
    }
    const int station = terminal % kUnitsPerStation;
    const int unit = terminal / kUnitsPerStation;
    // Another pairing of kind and item, such as active energy on a 'D' unit, gets the plain form
    // of station and unit.
    const bool channelValue = (facts.unitKind == 'D' && item == kItemCount)
                              || (facts.unitKind == 'C' && item == kItemDigitalValue);
    if (channelValue)
        return QStringLiteral(" %1(%2-CH%3)\n").arg(station).arg(unit).arg(channel);
    return QStringLiteral("%1(%2)").arg(TwoDigits(station)).arg(unit);
}

QString EnergyUnitText(int item)
{
    switch (item) {
    case kItemActiveEnergy:
        return QStringLiteral("(kWh)");
    case kItemReactiveEnergy:
        return QStringLiteral("(kvarh)");
    case kItemApparentEnergy:
        return QStringLiteral("(kVAh)");
    default:
        return {};
    }
}

bool IsMissingEnergyValue(int item, double value)
{
    // NaN fails both comparisons below and would pass as a real value, so it is sorted out first.
    if (!std::isfinite(value))
        return true;
    // -3.5 is a real digital value but a missing energy; 0 is real for both.
    return item == kItemDigitalValue ? value <= kAnalogMissingMarker : value < 0;
}

bool IsMissingMarker(double value)
{
    // The small marker is compared exactly, so -2 and -0.5 stay values while -1 is missing.
    return !std::isfinite(value) || value == kMissingMarker || value <= kAnalogMissingMarker;
}

void SetReportColumnWidths(CReportSheet& sheet, int spacerColumn)
{
    sheet.SetColumnWidth(kColumnA, kFirstColumnWidth);
    if (spacerColumn >= 0)
        sheet.SetColumnWidth(spacerColumn, kSpacerColumnWidth);
}

void WriteSheetHeader(CReportSheet& sheet, int ownerFlag, const QString& label, const QString& comment)
{
    // Zero means a station; any other flag means a group.
    const int owner = ownerFlag == 0 ? ReportStrings::kStation : ReportStrings::kGroup;
    sheet.WriteText(0, kColumnA, LoadResString(owner) + u':');
    // The label is text so that a number such as 01 keeps its zero.
    sheet.SetNumberFormat(0, kColumnB, ReportCell::NumberFormat::Text);
    sheet.WriteText(0, kColumnB, label);
    sheet.WriteText(1, kColumnA, LoadResString(ReportStrings::kComment) + u':');
    sheet.WriteText(1, kColumnB, comment);
}

void WriteStationNumberHeader(CReportSheet& sheet, int station)
{
    sheet.WriteText(0, kColumnA, LoadResString(ReportStrings::kStation) + u':');
    sheet.SetNumberFormat(0, kColumnB, ReportCell::NumberFormat::Text);
    sheet.WriteText(0, kColumnB, TwoDigits(station));
}

void WriteNoDataNote(CReportSheet& sheet, int row)
{
    sheet.WriteText(row, kColumnA, LoadResString(ReportStrings::kNoData));
}

void WriteHourLabels(CReportSheet& sheet, int firstRow, int rowCount, int timeUnit)
{
    if (timeUnit != kTimeUnitHalfHour && timeUnit != kTimeUnitHour)
        return;
    const bool everyRow = timeUnit == kTimeUnitHour && rowCount <= kHoursPerDay;
    // In the half-hour form row k = 1 gets 0, k = 3 gets 1 and k = 47 gets 23, while even rows
    // stay without a label. In the hourly form row k simply gets k, from 0 to 23 at most.
    for (int k = 0; k < rowCount; ++k) {
        if (everyRow)
            sheet.WriteNumber(firstRow + k, kColumnA, k);
        else if (k % 2 == 1)
            sheet.WriteNumber(firstRow + k, kColumnA, (k - 1) / 2);
    }
}

void WriteDayLabels(CReportSheet& sheet, int firstRow, int rowCount, const QDate& firstDay)
{
    // addDays carries over the end of a month: from the 30th of a 30-day month the second row
    // reads 1. An invalid first day labels each row 0.
    for (int k = 0; k < rowCount; ++k)
        sheet.WriteNumber(firstRow + k, kColumnA, firstDay.isValid() ? firstDay.addDays(k).day() : 0);
}

ChartSpec& AddReportChart(CReportSheet& sheet, bool wide)
{
    return sheet.AddChart(wide ? kWideChart : kStandardChart);
}

ChartSpec& AddReportChart(CReportSheet& sheet, const ChartPlacement& placement)
{
    return sheet.AddChart(placement);
}

ChartPlacement ChartRightOf(int column)
{
    // The standard chart's distance from the spacer column right of its table.
    const std::map<int, double> standardWidths{{kColumnA, kFirstColumnWidth}, {kColumnD, kSpacerColumnWidth}};
    ChartPlacement placement = kStandardChart;
    placement.column = column + 1;
    // The standard chart's left is counted from column A. Taking off the widths of A to D leaves
    // the gap behind the spacer, which is then applied from the column after the given one.
    placement.left = kStandardChart.left - ColumnsWidthPoints(standardWidths, kColumnD);
    return placement;
}

ChartPlacement ChartBelow(int row)
{
    ChartPlacement placement = kStandardChart;
    // A table ending at row 20 gets its chart at row 22, and row 21 stays free.
    placement.row = row + 2;
    placement.left = 0;
    return placement;
}

bool ChartFitsRightOf(const CReportSheet& sheet, int column)
{
    const ChartPlacement placement = ChartRightOf(column);
    // The columns, the gap and the chart together must stay within the page's width; an exact fit
    // counts as fitting. Page margins are not part of the sum.
    return ColumnsWidthPoints(sheet.ShownColumnWidths(), column) + placement.left + placement.width <= kLandscapeA4Points;
}

ChartSeries ReportSeries(ChartSeriesType type, bool secondary, int nameRow, int column, int firstRow, int lastRow,
                         int labelColumn)
{
    ChartSeries series;
    series.type = type;
    series.secondaryAxis = secondary;
    // The name cell is given row first, while ChartRange takes its column first.
    series.nameCell = std::make_pair(nameRow, column);
    series.values = ChartRange{column, firstRow, lastRow};
    // Zero is column A, a real label column, so only a negative number means none.
    if (labelColumn >= 0)
        series.categories = ChartRange{labelColumn, firstRow, lastRow};
    return series;
}

double RoundedToHundredths(double value)
{
    constexpr double kHundredths = 100;
    // std::round takes halves away from zero: 0.125 becomes 0.13 and -0.125 becomes -0.13.
    return std::round(value * kHundredths) / kHundredths;
}

void StyleCategoryTicks(ChartAxis& axis)
{
    axis.tickMarkSkip = kTicksEvery;
    axis.labelRotation = kTickLabelDegrees;
}

void StyleBarSeries(ChartSpec& chart, int seriesIndex, ChartSeriesType type)
{
    // The series is changed in place, so it must have been added to chart.series before this call.
    ChartSeries& series = chart.series.at(seriesIndex);
    series.type = type;
    series.colour = kPaletteBlue;
    // The gap belongs to the whole chart, not to this one series.
    chart.gapWidth = kReportGapWidth;
}
