#include "reports/CReportSheet.h"

#include <cmath>

namespace {

constexpr int kLettersInAlphabet = 26;

} // namespace

QString ColumnLetters(int column)
{
    QString letters;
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
        column = column * kLettersInAlphabet + (address[i].unicode() - u'A' + 1);
        ++i;
    }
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
    if (!std::isfinite(value)) {
        WriteBlank(row, column);
        return;
    }
    ReportCell& cell = At(row, column);
    cell.kind = ReportCell::Kind::Number;
    cell.number = value;
    cell.text.clear();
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
    m_chart.emplace();
    m_chart->placement = placement;
    return *m_chart;
}

const ReportCell* CReportSheet::Cell(int row, int column) const
{
    const auto it = m_cells.find({row, column});
    return it == m_cells.end() ? nullptr : &it->second;
}
