/*
 * Keeps each row as a whole log line and cuts it at the commas only when a cell is asked for.
 * Views ask through data and headerData; data hands display requests to CellText, which formats
 * the number for column 0 and takes the other columns from the line. Changes to the rows run
 * between the model's begin and end calls, so that attached views follow them. Nothing here limits
 * the number of rows: a caller that wants a fixed length pairs InsertTop with RemoveOldest.
 */
#include "recorder/CLogListModel.h"

#include "platform/CLocaleNumber.h"
#include "platform/CResources.h"

namespace {

// The piece of a line before its first comma is piece 0.
QStringView Piece(QStringView line, int piece)
{
    // For "a,5,7" and piece 1 the loop leaves from at 2, the next comma is at 3, and the result is
    // "5". The view points into the caller's text, so LineCell copies it.
    qsizetype from = 0;
    for (int i = 0; i < piece; ++i) {
        const qsizetype comma = line.indexOf(u',', from);
        if (comma < 0)
            return {};
        from = comma + 1;
    }
    const qsizetype comma = line.indexOf(u',', from);
    return line.mid(from, comma < 0 ? -1 : comma - from);
}

// A line without any comma fills no column but the number.
QString LineCell(const QString& line, int column)
{
    // Piece 0 of such a line would be the whole line; later columns come out empty by themselves.
    if (column == 1 && !line.contains(u','))
        return {};
    return Piece(line, column - 1).toString();
}

} // namespace

CLogListModel::CLogListModel(QObject* parent) : QAbstractTableModel(parent) {}

void CLogListModel::SetColumns(const std::vector<LogListColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    // Titles are kept as loaded, so a change of language shows only after RetitleColumns.
    m_titles.clear();
    for (const LogListColumn& column : m_columns)
        m_titles.append(LoadResString(column.titleId));
    m_rows.clear();
    endResetModel();
}

void CLogListModel::RetitleColumns()
{
    for (std::size_t i = 0; i < m_columns.size() && i < static_cast<std::size_t>(m_titles.size()); ++i)
        m_titles[static_cast<qsizetype>(i)] = LoadResString(m_columns[i].titleId);
    // Without columns the last section would be -1.
    if (!m_titles.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(m_titles.size()) - 1);
}

void CLogListModel::SetRows(const std::vector<QString>& lines, std::int64_t firstNumber)
{
    beginResetModel();
    m_rows.clear();
    std::int64_t number = firstNumber;
    // Each line goes in front of the one before: a, b, c numbered from 5 end up as c 7, b 6, a 5.
    for (const QString& line : lines)
        m_rows.push_front({number++, line});
    endResetModel();
}

void CLogListModel::InsertTop(std::int64_t number, const QString& line)
{
    beginInsertRows({}, 0, 0);
    m_rows.push_front({number, line});
    endInsertRows();
}

void CLogListModel::RemoveOldest()
{
    // An empty list would announce the removal of row -1.
    if (m_rows.empty())
        return;
    const int last = static_cast<int>(m_rows.size()) - 1;
    beginRemoveRows({}, last, last);
    m_rows.pop_back();
    endRemoveRows();
}

void CLogListModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

QString CLogListModel::CellText(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    const Row& r = m_rows[static_cast<std::size_t>(row)];
    return column == 0 ? FormatDecimal(r.number) : LineCell(r.line, column);
}

std::int64_t CLogListModel::RowNumber(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[static_cast<std::size_t>(row)].number : 0;
}

int CLogListModel::rowCount(const QModelIndex& parent) const
{
    // A table has no rows below a cell, so a valid parent gets 0.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CLogListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant CLogListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return CellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        const bool right = m_columns[static_cast<std::size_t>(index.column())].alignment == ListAlignment::Right;
        // Any alignment other than Right is shown centred.
        return QVariant::fromValue(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignHCenter));
    }
    return {};
}

QVariant CLogListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // m_titles holds one title for each column, so this check covers the lookup in both.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_titles[section];
    if (role == Qt::TextAlignmentRole) {
        const bool right = m_columns[static_cast<std::size_t>(section)].alignment == ListAlignment::Right;
        return QVariant::fromValue(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignHCenter));
    }
    return {};
}
