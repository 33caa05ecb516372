#pragma once

#include "reports/ChartPart.h"

#include <QString>
#include <QStringView>
#include <map>
#include <optional>
#include <utility>

// One cell of a report sheet as the builders leave it.
struct ReportCell {
    enum class Kind { Blank, Number, Text, Formula };
    enum class NumberFormat { General, Text, TwoDecimals };

    Kind kind = Kind::Blank;
    double number = 0;    // a number, or the computed result of a formula
    QString text;         // a text, or the formula
    NumberFormat format = NumberFormat::General;
    bool bordered = false;
};

// The cell address of a range corner, 0-based.
struct CellRef {
    int row = 0;
    int column = 0;
};

// The width, in the spreadsheet's characters (those of the digit 0 of its
// standard font), that a text takes in a cell, padding included: letters
// and digits a little more than one, the ideographs and kana of Japanese,
// Chinese and Korean about two.
double TextWidthInCharacters(QStringView text);

// Column widths as spreadsheet programs lay them out: a width of n
// characters of 7-pixel digits, plus 5 pixels of padding, at 96 pixels per
// inch (kPixelsPerPoint); a column without a width of its own in widths is
// 64 pixels wide.
inline constexpr double kPixelsPerPoint = 96.0 / 72.0;
double ColumnPixels(const std::map<int, double>& widths, int column);

// "A1" style address of a 0-based cell; ColumnLetters(0) is "A".
QString ColumnLetters(int column);
QString CellAddress(int row, int column);
// Parses "B5" (no sheet, no dollars); nothing for anything else.
std::optional<CellRef> ParseCellAddress(QStringView address);

// A report worksheet built in memory: the builders fill it cell by cell, and
// the report object writes it into the workbook in one go when it is
// complete. Keeping the sheet in memory until then lets a cell carry its grid
// and its number format together, whatever order the builder writes them in,
// and lets the chart part read the values it caches.
class CReportSheet
{
public:
    explicit CReportSheet(QString name) : m_name(std::move(name)) {}

    const QString& Name() const { return m_name; }

    // Numbers that are not finite are missing values: the cell stays blank.
    void WriteNumber(int row, int column, double value);
    void WriteText(int row, int column, const QString& text);
    // A formula with the result the sheet shows until the spreadsheet
    // program recalculates it.
    void WriteFormula(int row, int column, const QString& formula, double result);
    // Empties the cell's content; its grid and format stay.
    void WriteBlank(int row, int column);
    void SetNumberFormat(int row, int column, ReportCell::NumberFormat format);

    // Every cell of the range gets the thin grid, blanks included. The range
    // is an address such as "A1:B2" or "C4"; false when it does not parse.
    bool DrawRangeBorders(QStringView range);

    void SetColumnWidth(int column, double width) { m_columnWidths[column] = width; }
    void SetZoom(int percent) { m_zoom = percent; }

    ChartSpec& AddChart(const ChartPlacement& placement);
    bool HasChart() const { return m_chart.has_value(); }
    const ChartSpec& Chart() const { return *m_chart; }
    ChartSpec& Chart() { return *m_chart; }
    void RemoveChart() { m_chart.reset(); }

    const ReportCell* Cell(int row, int column) const;
    const std::map<std::pair<int, int>, ReportCell>& Cells() const { return m_cells; }
    const std::map<int, double>& ColumnWidths() const { return m_columnWidths; }
    // The width that the texts of a column need so that none is cut: a text
    // runs on into the next cell when that one is empty, and is cut where it
    // holds something. 0 when no text of the column is cut that way.
    double WidthOfTextsBeforeFilledCells(int column) const;
    // The widths the sheet is written with: each set width, and the standard
    // width of the other columns, grown where a title of the column would be
    // cut (WidthOfTextsBeforeFilledCells).
    std::map<int, double> ShownColumnWidths() const;
    // The chart's place with its offset grown by as much as the columns it
    // reaches over grew, so that it keeps its distance from the table
    // whichever cell it is anchored in.
    ChartPlacement ShownChartPlacement() const;
    int Zoom() const { return m_zoom; }

private:
    ReportCell& At(int row, int column) { return m_cells[{row, column}]; }

    QString m_name;
    std::map<std::pair<int, int>, ReportCell> m_cells;
    std::map<int, double> m_columnWidths;
    int m_zoom = 100;
    std::optional<ChartSpec> m_chart;
};
