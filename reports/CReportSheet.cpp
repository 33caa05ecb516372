/*
 * Holds one report sheet in memory, with cells keyed by row and column, column widths and an
 * optional chart, until a writer reads it. Rows and columns count from 0 here, and the address
 * functions convert to and from the "A1" form. Column widths are in characters and chart offsets
 * in points, so ColumnPixels is the common ground on which ShownChartPlacement moves a chart right
 * when ShownColumnWidths has widened columns before it.
 */
#include "reports/CReportSheet.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr int kLettersInAlphabet = 26;
constexpr double kDigitPixels = 7;
constexpr double kColumnPaddingPixels = 5;
constexpr double kNarrowColumnPixelsPerCharacter = 12;
constexpr double kDefaultColumnPixels = 64;
// The width, in characters, of a column without a width of its own: the
// 64 pixels above.
constexpr double kStandardColumnWidth = 8.43;

} // namespace

// An estimate without font metrics: "Ab" gives 1.0 + 2 * 1.2 = 3.4. The loop runs over UTF-16
// units, so a surrogate pair counts as two narrow characters.
double TextWidthInCharacters(QStringView text)
{
    constexpr double kNarrow = 1.2;
    constexpr double kWide = 2.2;
    constexpr double kPadding = 1.0;
    double width = kPadding;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The wide blocks: Hangul Jamo, CJK radicals to Yi, Hangul
        // syllables, compatibility ideographs, forms and full-width forms.
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3)
                       || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60)
                       || (u >= 0xFFE0 && u <= 0xFFE6);
        width += wide ? kWide : kNarrow;
    }
    return width;
}

double ColumnPixels(const std::map<int, double>& widths, int column)
{
    const auto width = widths.find(column);
    if (width == widths.end())
        return kDefaultColumnPixels;
    const double characters = width->second;
    // Below one character the padding shrinks with the width: 0.5 gives 6 pixels. Both formulas
    // give 12 at exactly 1, and the standard 8.43 gives 59 + 5 = 64, matching
    // kDefaultColumnPixels.
    if (characters < 1)
        return std::floor(characters * kNarrowColumnPixelsPerCharacter + 0.5);
    return std::floor(characters * kDigitPixels + 0.5) + kColumnPaddingPixels;
}

QString ColumnLetters(int column)
{
    QString letters;
    // The letters have no zero digit, so 1 is subtracted before each division. Column 27 starts at
    // n = 28: 27 % 26 gives "B", then n = 1 gives "A", making "AB"; column 25 ends after "Z".
    for (int n = column + 1; n > 0; n = (n - 1) / kLettersInAlphabet)
        letters.prepend(QChar(u'A' + (n - 1) % kLettersInAlphabet));
    return letters;
}

QString CellAddress(int row, int column)
{
    return ColumnLetters(column) + QString::number(row + 1);
}

std::optional<CellRef> ParseCellAddress(QStringView address)
{
    qsizetype i = 0;
    int column = 0;
    while (i < address.size() && address[i] >= u'A' && address[i] <= u'Z') {
        // "AB3" gives 1 * 26 + 2 = 28 and so column 27, row 2. Only capitals count as letters.
        column = column * kLettersInAlphabet + (address[i].unicode() - u'A' + 1);
        ++i;
    }
    // Rejects an address without letters and one without a row number.
    if (i == 0 || i == address.size())
        return std::nullopt;
    bool ok = false;
    const int row = address.mid(i).toInt(&ok);
    if (!ok || row < 1)
        return std::nullopt;
    return CellRef{row - 1, column - 1};
}

void CReportSheet::WriteNumber(int row, int column, double value)
{
    // NaN and infinity have no form as a number cell, so the cell turns blank but keeps its border
    // and number format.
    if (!std::isfinite(value)) {
        WriteBlank(row, column);
        return;
    }
    ReportCell& cell = At(row, column);
    cell.kind = ReportCell::Kind::Number;
    cell.number = value;
    cell.text.clear();
}

double CReportSheet::WidthOfTextsBeforeFilledCells(int column) const
{
    double width = 0;
    for (const auto& [address, cell] : m_cells) {
        if (address.second != column || cell.kind != ReportCell::Kind::Text)
            continue;
        // Text runs on over an empty neighbour, so it needs room of its own only when the cell to
        // its right holds something.
        const ReportCell* next = Cell(address.first, column + 1);
        if (next && next->kind != ReportCell::Kind::Blank)
            width = std::max(width, TextWidthInCharacters(cell.text));
    }
    return width;
}

std::map<int, double> CReportSheet::ShownColumnWidths() const
{
    std::map<int, double> shown = m_columnWidths;
    std::set<int> withTexts;
    for (const auto& [address, cell] : m_cells)
        if (cell.kind == ReportCell::Kind::Text)
            withTexts.insert(address.second);
    // A column of the standard width gets a width of its own only where a
    // text of it needs more.
    for (const int column : withTexts) {
        const double needed = WidthOfTextsBeforeFilledCells(column);
        const auto set = m_columnWidths.find(column);
        const double width = set != m_columnWidths.end() ? set->second : kStandardColumnWidth;
        // Widths only grow: ten narrow characters need 13, which replaces the standard 8.43 but
        // leaves a set width of 15 alone.
        if (needed > width)
            shown[column] = needed;
    }
    return shown;
}

ChartPlacement CReportSheet::ShownChartPlacement() const
{
    // Requires a chart: m_chart is read without a test, so callers ask HasChart first.
    ChartPlacement placement = m_chart->placement;
    const std::map<int, double> shown = ShownColumnWidths();
    double offset = placement.left * kPixelsPerPoint;
    double growth = 0;
    // Walks the columns that lie wholly left of the chart's edge, using the set widths. With an
    // offset of 100 pixels and a first column grown from 64 to 96, the walk stops in the second
    // column with 36 left, and the chart moves by 32. Growth of the column in which the chart
    // begins is not added.
    for (int column = placement.column; offset >= ColumnPixels(m_columnWidths, column); ++column) {
        offset -= ColumnPixels(m_columnWidths, column);
        growth += ColumnPixels(shown, column) - ColumnPixels(m_columnWidths, column);
    }
    placement.left += growth / kPixelsPerPoint;
    return placement;
}

void CReportSheet::WriteText(int row, int column, const QString& text)
{
    ReportCell& cell = At(row, column);
    cell.kind = ReportCell::Kind::Text;
    cell.text = text;
}

void CReportSheet::WriteFormula(int row, int column, const QString& formula, double result)
{
    ReportCell& cell = At(row, column);
    cell.kind = ReportCell::Kind::Formula;
    cell.text = formula;
    cell.number = result;
}

void CReportSheet::WriteBlank(int row, int column)
{
    ReportCell& cell = At(row, column);
    cell.kind = ReportCell::Kind::Blank;
    cell.text.clear();
}

void CReportSheet::SetNumberFormat(int row, int column, ReportCell::NumberFormat format)
{
    At(row, column).format = format;
}

bool CReportSheet::DrawRangeBorders(QStringView range)
{
    const qsizetype colon = range.indexOf(u':');
    const auto first = ParseCellAddress(colon < 0 ? range : range.left(colon));
    // A single address is a range of one cell. Both ends are parsed before the loops, so a bad
    // address returns false with no border set.
    const auto last = colon < 0 ? first : ParseCellAddress(range.mid(colon + 1));
    if (!first || !last)
        return false;
    // A range may be given corner to corner in any order.
    for (int row = std::min(first->row, last->row); row <= std::max(first->row, last->row); ++row) {
        for (int column = std::min(first->column, last->column);
             column <= std::max(first->column, last->column); ++column)
            At(row, column).bordered = true;
    }
    return true;
}

ChartSpec& CReportSheet::AddChart(const ChartPlacement& placement)
{
    // A second call replaces the earlier chart, so a reference returned before must not be used
    // after it.
    m_chart.emplace();
    m_chart->placement = placement;
    return *m_chart;
}

const ReportCell* CReportSheet::Cell(int row, int column) const
{
    // A null result means that nothing is stored at the address, which differs from a stored cell
    // of kind Blank.
    const auto it = m_cells.find({row, column});
    return it == m_cells.end() ? nullptr : &it->second;
}
