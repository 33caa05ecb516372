#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

class CCsvTable;

// The rows of a loaded CSV file as the window's list shows them: column 0
// the time of the line, the other columns the fields as the file has them.
// A list of a million rows asks only for the rows in sight; their texts are
// read from the file and kept for the last few hundred rows shown.
class CCsvRowModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kCachedRows = 512;

    explicit CCsvRowModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Shows a table (none: an empty list); the table must outlive its use here.
    // Titles of log files are centred, those of RQX files right-aligned.
    void SetTable(const CCsvTable* table, Qt::Alignment alignment = Qt::AlignCenter);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const QStringList& RowTexts(int row) const;

    const CCsvTable* m_table = nullptr;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    mutable QHash<int, QStringList> m_cache;
};
