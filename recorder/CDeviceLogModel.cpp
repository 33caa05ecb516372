/*
 * Holds device log records as table rows that stay sorted while new ones arrive. AppendRecord
 * numbers a record, splits it at the commas and inserts it where the current sort column puts it;
 * SortBy changes that column and reorders what is there. Both rely on Before, so the rows must be
 * in its order at all times. Views read the cells through data, and each change is announced to
 * them by the begin and end calls around it.
 */
#include "recorder/CDeviceLogModel.h"

#include "platform/CResources.h"

#include <algorithm>

namespace {

constexpr auto kEmptyRecord = "--/--/-- --:--:--";
// Titles: "No.", the date and time, then the values.
constexpr int kTitles[CDeviceLogModel::kColumns] = {3166, 3167, 3168, 3169, 3170, 3171,
                                                    3172, 3173, 3174, 3175, 3176, 3177};
// The sort compares no more of a text than this.
constexpr qsizetype kSortTextLength = 59;
// Padding with blanks lets numbers sort as text: "   9" comes before "  10", because a blank is
// lower than a digit. This holds up to 9999.
constexpr int kNumberWidth = 4;

} // namespace

CDeviceLogModel::CDeviceLogModel(QObject* parent) : QAbstractTableModel(parent) {}

// False means the record was refused, either as a blank one or because the table is full; no
// number is used up then.
bool CDeviceLogModel::AppendRecord(const QString& record)
{
    if (record.contains(QLatin1String(kEmptyRecord)) || static_cast<int>(m_rows.size()) >= kMaxRows)
        return false;
    Row row;
    row.cells.append(QStringLiteral("%1").arg(++m_arrivals, kNumberWidth));
    const QStringList pieces = record.split(u',');
    // Column 0 is the number, so piece 0 goes to column 1. Missing pieces become empty cells and
    // surplus ones are dropped, which gives each row kColumns cells for the readers to index.
    for (int column = 1; column < kColumns; ++column)
        row.cells.append(column - 1 < pieces.size() ? pieces[column - 1] : QString());
    // The upper bound puts a new row behind those with an equal text, so they stay in order of
    // arrival.
    const auto place = std::upper_bound(m_rows.begin(), m_rows.end(), row,
                                        [this](const Row& a, const Row& b) { return Before(a, b); });
    // Taken as an index first: views must hear the position before the insertion, and the
    // insertion may invalidate the iterator.
    const int at = static_cast<int>(place - m_rows.begin());
    beginInsertRows({}, at, at);
    m_rows.insert(place, std::move(row));
    endInsertRows();
    return true;
}

// Numbering starts again at 1, while the chosen sort column stays in force.
void CDeviceLogModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    m_arrivals = 0;
    endResetModel();
}

void CDeviceLogModel::SortBy(SortColumn column)
{
    // A reset tells views to read everything again; they lose their selection and current row with
    // it.
    beginResetModel();
    m_sortColumn = column;
    // Stable: rows of equal texts keep the order they had, which for a sort
    // back by number is their arrival.
    std::stable_sort(m_rows.begin(), m_rows.end(), [this](const Row& a, const Row& b) { return Before(a, b); });
    endResetModel();
}

// Under another sort column the newest row can be anywhere, so it is sought by its number, padded
// just as AppendRecord wrote it. An empty table gives -1.
int CDeviceLogModel::RowOfNewest() const
{
    const QString newest = QStringLiteral("%1").arg(m_arrivals, kNumberWidth);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].cells[0] == newest)
            return static_cast<int>(i);
    }
    return -1;
}

// The sort column's value serves directly as the cell index.
QString CDeviceLogModel::SortText(const Row& row, SortColumn column)
{
    return row.cells[column].left(kSortTextLength);
}

// UTF-16 code by code, the first difference deciding and a text that ends
// first coming first.
bool CDeviceLogModel::Before(const Row& a, const Row& b) const
{
    return QString::compare(SortText(a, m_sortColumn), SortText(b, m_sortColumn), Qt::CaseSensitive) < 0;
}

QString CDeviceLogModel::CellText(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns)
        return {};
    return m_rows[static_cast<std::size_t>(row)].cells[column];
}

// The line begins with the padded number, and a short record shows its empty cells as trailing
// commas.
QString CDeviceLogModel::RowLine(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return m_rows[static_cast<std::size_t>(row)].cells.join(u',');
}

int CDeviceLogModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CDeviceLogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant CDeviceLogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return CellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (index.column() == 0 ? Qt::AlignRight : Qt::AlignHCenter));
    return {};
}

QVariant CDeviceLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return {};
    if (role == Qt::DisplayRole)
        return LoadResString(kTitles[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (section == 0 ? Qt::AlignRight : Qt::AlignHCenter));
    return {};
}
