/*
 * Answers a view's requests from the table set by SetTable: asking for one cell loads its whole
 * row into a cache, which then serves the row's other columns. Without a table the model is empty.
 */
#include "graphs/csvwindow/CCsvRowModel.h"

#include "graphs/csvwindow/CCsvTable.h"

void CCsvRowModel::SetTable(const CCsvTable* table, Qt::Alignment alignment)
{
    beginResetModel();
    m_table = table;
    m_alignment = alignment;
    // The cache is keyed by row number alone, so old texts would show up under the new table.
    m_cache.clear();
    endResetModel();
}

int CCsvRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_table ? 0 : m_table->RowCount();
}

int CCsvRowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_table ? 0 : m_table->ColumnCount();
}

const QStringList& CCsvRowModel::RowTexts(int row) const
{
    auto found = m_cache.constFind(row);
    if (found != m_cache.constEnd())
        return *found;
    // At 512 rows everything is dropped, before the insert, so the reference returned stays valid
    // until a later call changes the cache.
    if (m_cache.size() >= kCachedRows)
        m_cache.clear();
    return *m_cache.insert(row, m_table->RowTexts(row));
}

QVariant CCsvRowModel::data(const QModelIndex& index, int role) const
{
    if (!m_table || !index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(m_alignment | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // A row with fewer fields than columns gives empty text here.
    return RowTexts(index.row()).value(index.column());
}

QVariant CCsvRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_table || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole)
        return int(m_alignment | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    return m_table->Titles().value(section);
}
