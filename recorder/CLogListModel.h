#pragma once

#include "recorder/LogListColumns.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <vector>

// The rows of the logging view's list, newest first: each row is a running
// number and the text of a log line, which the columns show cut at its
// commas (the time stamp in column 1, the values after it; pieces beyond
// the last column are not shown, a line without a comma shows only its
// number). Rows read back from a temporary log and rows made from the
// station table are alike.
class CLogListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CLogListModel(QObject* parent = nullptr);

    // Replaces the columns and empties the list; titles come from the
    // string table of the current language.
    void SetColumns(const std::vector<LogListColumn>& columns);
    const std::vector<LogListColumn>& Columns() const { return m_columns; }
    // The same columns titled in the current language; the rows stay.
    void RetitleColumns();

    // Replaces the rows: lines oldest first, numbered from firstNumber on.
    void SetRows(const std::vector<QString>& lines, std::int64_t firstNumber);
    // A new row at the top.
    void InsertTop(std::int64_t number, const QString& line);
    // Drops the bottom (oldest) row.
    void RemoveOldest();
    void Clear();

    // The text of a cell as the list shows it.
    QString CellText(int row, int column) const;
    std::int64_t RowNumber(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        std::int64_t number;
        QString line;
    };

    std::vector<LogListColumn> m_columns;
    QStringList m_titles;
    std::deque<Row> m_rows;  // front: the newest
};
