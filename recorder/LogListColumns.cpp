/*
 * Lays out the logging view's list from the same layout tables that the log file uses.
 * LogListColumns puts a number and a time column before the layout's value columns and takes
 * widths from a table of its own. LogListValueCells fills the value columns of a new record, and
 * LogListRowText joins these cells with the time stamp into text shaped like a log line. The cells
 * follow the layout's column order, so they match the columns as long as both calls get the same
 * layout.
 */
#include "recorder/LogListColumns.h"

#include "recorder/LogRecordText.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

// Title of the QZ6C pulse meter's count column in the list: the log writes
// the meter's pulse unit there instead.
constexpr int kPulseCountTitle = 3113;

// The column set of one log layout, which it is found by through the
// layout's time-stamp title (each layout has one of its own).
struct ColumnSet {
    int timeTitleId;
    int numberTitleId;          // "No."
    // One width per value column plus two: the nine value columns of the QZ6C power layout need
    // eleven widths.
    std::span<const int> widths;  // every column, "No." first
};

constexpr int kQZ6CPowerWidths[] = {50, 140, 100, 100, 100, 100, 100, 100, 100, 100, 100};
constexpr int kQZ6CPulseWidths[] = {50, 150, 100};
constexpr int kQZ6DWidths[] = {50, 140, 100, 100, 100, 100};
constexpr int kQZ9HWidths[] = {50, 140, 100, 100, 100, 100, 100, 100, 100};
constexpr int kQZ2EWidths[] = {50,  140, 140, 140, 140, 160, 160, 160, 100, 100, 100,
                               100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
constexpr int kQZ3TWidths[] = {50, 140, 120, 120, 100, 100, 100, 120, 120, 120, 100, 100, 100, 100, 100, 100, 100, 100};
constexpr int kQZ5P1P2WWidths[] = {50,  140, 140, 140, 150, 150, 150, 150, 140, 140, 100, 100,
                                   100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
constexpr int kQZ5P1P3WWidths[] = {50, 140, 140, 150, 150, 140, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
constexpr int kQZ5P3P3WWidths[] = {50, 140, 140, 150, 150, 140, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 120};
constexpr int kQZ5PAnalogWidths[] = {50, 140, 150, 150};
constexpr int kQZ5PPulseWidths[] = {50, 140, 120, 120, 150, 150};

// A layout without a row here still gets a list, but with 0 as its number title and the default
// width throughout.
constexpr ColumnSet kColumnSets[] = {
    {3101, 3100, kQZ6CPowerWidths},  {3112, 3111, kQZ6CPulseWidths},  {3115, 3114, kQZ6DWidths},
    {3141, 3140, kQZ9HWidths},       {3121, 3120, kQZ2EWidths},       {3150, 3149, kQZ3TWidths},
    {3721, 3720, kQZ5P1P2WWidths},   {3744, 3743, kQZ5P1P3WWidths},   {3762, 3761, kQZ5P3P3WWidths},
    {3780, 3779, kQZ5PAnalogWidths}, {3784, 3783, kQZ5PPulseWidths},
};

// Where a list cell shows another number of decimals than the log line.
struct FormatOverride {
    // The title identifies the column, so an override survives reordering but is lost when the
    // title number changes.
    int titleId;
    CellFormat format;
};
constexpr FormatOverride kListFormats[] = {
    {3144, CellFormat::Fixed2}, {3145, CellFormat::Fixed2},  // QZ9H currents
    {3146, CellFormat::Fixed2}, {3147, CellFormat::Fixed2},  // QZ9H voltages
    {3135, CellFormat::Fixed1},                              // QZ2E frequency
};

constexpr auto kErrorText = "Error";
constexpr int kDefaultWidth = 100;

const ColumnSet* FindColumnSet(const LogLayout& layout)
{
    const auto* set = std::find_if(std::begin(kColumnSets), std::end(kColumnSets),
                                   [&](const ColumnSet& s) { return s.timeTitleId == layout.timeTitleId; });
    return set == std::end(kColumnSets) ? nullptr : set;
}

// For title 3144 a value of 12.34 reads 12.3 in the log and 12.34 in the list.
CellFormat ListFormat(const LogColumn& column)
{
    for (const FormatOverride& o : kListFormats)
        if (o.titleId == column.titleId)
            return o.format;
    return column.format;
}

} // namespace

std::vector<LogListColumn> LogListColumns(const LogLayout& layout)
{
    const ColumnSet* set = FindColumnSet(layout);
    // Covers both a missing column set and a width table shorter than the layout.
    const auto widthOf = [set](std::size_t index) {
        return set && index < set->widths.size() ? set->widths[index] : kDefaultWidth;
    };
    std::vector<LogListColumn> columns;
    columns.push_back({set ? set->numberTitleId : 0, widthOf(0), ListAlignment::Right});
    columns.push_back({layout.timeTitleId, widthOf(1), ListAlignment::Centre});
    // The number and time columns take the first two widths, hence i + 2: the first value column
    // of the QZ5P pulse layout reads the third width, 120.
    for (std::size_t i = 0; i < layout.columns.size(); ++i) {
        const int title = layout.pulseUnitTitle ? kPulseCountTitle : layout.columns[i].titleId;
        columns.push_back({title, widthOf(i + 2), ListAlignment::Centre});
    }
    return columns;
}

QStringList LogListValueCells(const LogLayout& layout, const LayoutInput& input, bool failed)
{
    QStringList cells;
    cells.reserve(static_cast<qsizetype>(layout.columns.size()));
    for (const LogColumn& column : layout.columns) {
        // A failed poll does not read the records at all. Otherwise the comma that FormatCell puts
        // first is cut off, so ",ON" becomes "ON".
        if (failed)
            cells.append(QLatin1String(kErrorText));
        else
            cells.append(FormatCell(ListFormat(column), column.value(input)).mid(1));
    }
    return cells;
}

QString LogListRowText(std::int64_t recordTime, const QStringList& cells)
{
    QString line = LogRecordLine(recordTime, QString());
    // Passing no values leaves the time stamp and the line end. The line end is then chopped by
    // its length so that the cells can follow, which relies on LogRecordLine closing the line with
    // kLineEnd.
    line.chop(static_cast<qsizetype>(std::char_traits<char>::length(kLineEnd)));
    // The list cuts the row at its commas, so a cell must not contain one.
    for (const QString& cell : cells)
        line += u',' + cell;
    return line;
}
