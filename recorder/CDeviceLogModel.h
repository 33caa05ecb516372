#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <vector>

// The records of a QZ2E's log memory as the read-out view lists them: a
// number in the order of arrival ("%4d", so that the texts sort as the
// numbers do), the date and time, and the ten values, in twelve columns.
// The rows stay sorted by the number or by the date and time; rows whose
// sort texts are equal keep their order of arrival.
class CDeviceLogModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kColumns = 12;
    static constexpr int kMaxRows = 2160;
    enum SortColumn { ByNumber = 0, ByTime = 1 };

    explicit CDeviceLogModel(QObject* parent = nullptr);

    // Adds the record text (date and time, then the values, joined by ",")
    // at its sorted place; false, adding nothing, for an empty slot of the
    // meter ("--/--/-- --:--:--") or once kMaxRows rows exist.
    bool AppendRecord(const QString& record);
    void Clear();
    void SortBy(SortColumn column);
    SortColumn SortedBy() const { return m_sortColumn; }
    // The row at that index in the list's order, -1 for none, of the record
    // that arrived last.
    int RowOfNewest() const;

    QString CellText(int row, int column) const;
    // The row's cells joined by ",", as the CSV file has it.
    QString RowLine(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        QStringList cells;  // kColumns texts
    };
    bool Before(const Row& a, const Row& b) const;
    static QString SortText(const Row& row, SortColumn column);

    std::vector<Row> m_rows;
    SortColumn m_sortColumn = ByNumber;
    int m_arrivals = 0;
};
