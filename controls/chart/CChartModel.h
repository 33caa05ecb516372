#pragma once

#include "controls/chart/ChartRecords.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include <limits>
#include <optional>
#include <vector>

// What a chart holds and the write rules of its properties: 16 column slots,
// RowCount rows with their labels and values, three axis records and the
// chart-wide fields, chosen by the selectors Column, Row and Axis. A write
// stores the written value, applies its rule and says what the control must
// do next; nothing here draws.
class CChartModel
{
public:
    // What a write asks of the control afterwards.
    enum class Effect {
        Repaint,      // repaint and set the modified flag
        ModifiedOnly, // set the modified flag
        None,         // nothing: the write changed nothing that is drawn or saved
    };

    // The stock properties, kept for the control.
    struct Stock
    {
        OleColor foreColor = 0;
        OleColor backColor = 0;
        QFont font;
    };

    CChartModel();

    const WrittenValues& Written() const { return m_written; }
    const ColumnSlot& Slot(int column) const { return m_slots[size_t(column)]; }
    const AxisRecord& AxisAt(int axis) const { return m_axes[size_t(axis)]; }
    const ChartFields& Fields() const { return m_fields; }
    const Stock& StockProperties() const { return m_stock; }
    // Makes the label of a row when the chart needs it: a chart of tens of
    // thousands of rows labels a hundred or so of them.
    using RowLabelSource = std::function<QString(int row)>;
    // The label of a row below RowCount; empty where none was written.
    QString RowLabel(int row) const;
    // The labels of every row, made where a source makes them.
    std::vector<QString> RowLabels() const;
    // Whether the row has a label that is not empty; a source labels every
    // one of its rows.
    bool HasRowLabel(int row) const;
    // A slot's run is made when a cell of it is first written: a chart of a
    // few columns holds no cells for the others. An empty run holds no values.
    // Columns whose rows were all handed over at once are given their runs
    // here, from the host's cells.
    const ValueTable& Values() const;
    // The cell's value; NaN when it has none (never written since RowCount).
    double Value(int column, int row) const
    {
        if (m_sharedColumns & (1u << column))
            return size_t(row) < size_t(m_written.RowCount) ? m_sharedCells.at(qsizetype(row) * m_sharedWidth + column)
                                                            : kNoValue;
        const std::vector<double>& run = m_values[size_t(column)];
        return size_t(row) < run.size() ? run[size_t(row)] : kNoValue;
    }

    static constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

    // A column's cells as Value reads them, for a paint that goes through
    // every row: count cells, stride apart.
    struct ColumnCells
    {
        const double* first = nullptr;
        qsizetype stride = 1;
        qsizetype count = 0;
        double At(int row) const { return qsizetype(row) < count ? first[qsizetype(row) * stride] : kNoValue; }
    };
    ColumnCells CellsOf(int column) const
    {
        if (m_sharedColumns & (1u << column))
            return {m_sharedCells.constData() + column, m_sharedWidth, qsizetype(m_written.RowCount)};
        const std::vector<double>& run = m_values[size_t(column)];
        return {run.data(), 1, qsizetype(run.size())};
    }

    // The number of rows, at least 1.
    int RowCount() const { return m_written.RowCount; }
    int ColumnCount() const { return m_written.ColumnCount; }

    Effect SetForeColor(OleColor color);
    Effect SetBackColor(OleColor color);
    Effect SetFont(const QFont& font);

    Effect SetColumn(int column);
    Effect SetColumnCount(int count);
    Effect SetColumnColor(OleColor color);
    Effect SetColumnLineStyle(int style);
    Effect SetColumnLineWidth(int width);
    Effect SetColumnMarker(int marker);
    Effect SetColumnAxis(int axis);
    Effect SetColumnTitle(const QString& title);
    Effect SetColumnType(int type);
    Effect SetColumnFontColor(OleColor color);

    Effect SetRow(int row);
    // Refused (Effect::None, nothing changed) above kMaxRowCount or when the
    // tables cannot be had.
    Effect SetRowCount(int count);
    // The label goes into the selected row; ignored (Effect::None) while that
    // row is not below RowCount.
    Effect SetRowLabel(const QString& label);
    Effect SetRowType(int type);

    Effect SetAxis(int axis);
    Effect SetAxisDisp(int flags);
    Effect SetAxisColor(OleColor color);
    Effect SetAxisLineStyle(int style);
    Effect SetAxisLineWidth(int width);
    Effect SetAxisMax(double maximum);
    Effect SetAxisMin(double minimum);
    Effect SetAxisInterval(double interval);
    Effect SetAxisScaleColor(OleColor color);
    Effect SetAxisScaleStyle(int style);
    Effect SetAxisScaleWidth(int width);
    Effect SetAxisLabelFontColor(OleColor color);
    Effect SetAxisTitle(const QString& title);
    Effect SetAxisTitleFontColor(OleColor color);

    Effect SetChartColor(OleColor color);
    Effect SetTitle(const QString& title);
    Effect SetTitleFontColor(OleColor color);
    Effect SetChartOfsX(int offset);
    Effect SetChartOfsY(int offset);
    Effect SetExpOfsX(int offset);
    Effect SetExpOfsY(int offset);
    Effect SetComment(const QString& comment);
    Effect SetCommentFontColor(OleColor color);
    Effect SetCommentBackColor(OleColor color);

    // Font properties read the holder of the selected element; a write with
    // no font gives the holder a new default chart font.
    const FontHolder& ColumnFont() const { return m_slots[size_t(m_written.Column)].font; }
    const FontHolder& AxisLabelFont() const { return m_axes[size_t(m_written.Axis)].labelFont; }
    const FontHolder& AxisTitleFont() const { return m_axes[size_t(m_written.Axis)].titleFont; }
    const FontHolder& TitleFont() const { return m_fields.titleFont; }
    const FontHolder& CommentFont() const { return m_fields.commentFont; }
    Effect SetColumnFont(const std::optional<QFont>& font);
    Effect SetAxisLabelFont(const std::optional<QFont>& font);
    Effect SetAxisTitleFont(const std::optional<QFont>& font);
    Effect SetTitleFont(const std::optional<QFont>& font);
    Effect SetCommentFont(const std::optional<QFont>& font);

    // Stores a cell; false (and nothing changed) outside the table or when
    // the slot's run cannot be had.
    bool SetData1(int column, int row, double value);
    // The labels and cells of rows 0 to labels.size() - 1 (cells row by
    // row, columnCount a row), with Row and RowLabel as the row-by-row
    // writes would leave them; none (and nothing changed) when the rows do
    // not fit the table or cells does not hold columnCount values a row.
    std::optional<Effect> SetRows(int columnCount, const QList<double>& cells, const QStringList& labels);
    // As SetRows for rows 0 to rows - 1, their labels made by labels when
    // they are asked for.
    std::optional<Effect> SetRows(int columnCount, const QList<double>& cells, int rows, RowLabelSource labels);

private:
    void createAxisRecords();
    void createColumnSlots();
    std::optional<Effect> setCells(int columnCount, const QList<double>& cells, qsizetype rows);
    // The written labels, the source's made and kept first where a source
    // labels the rows: a label written by row goes among them.
    std::vector<QString>& ownRowLabels();
    // The slot's run of RowCount cells, made without values when it has none
    // (or from the host's cells it shares).
    std::vector<double>& run(int column) const;
    // Columns whose cells are shared move into runs of their own; throws
    // std::bad_alloc, changing nothing, when the runs cannot be had.
    void unshare(unsigned columns) const;
    void writeDemoContent();

    ColumnSlot& selectedSlot() { return m_slots[size_t(m_written.Column)]; }
    AxisRecord& selectedAxis() { return m_axes[size_t(m_written.Axis)]; }

    WrittenValues m_written;
    std::array<ColumnSlot, kColumnSlots> m_slots;
    std::array<AxisRecord, kAxisRecords> m_axes;
    ChartFields m_fields;
    Stock m_stock;
    // The labels written, up to the last row written (the rows after it
    // have none); rows below m_sourceRows take theirs from m_labelSource.
    std::vector<QString> m_rowLabels;
    RowLabelSource m_labelSource;
    int m_sourceRows = 0;
    // Runs are made on demand from the shared cells, also by the reads.
    mutable ValueTable m_values;
    // Rows handed over whole: these columns read their RowCount cells from
    // the host's cells, m_sharedWidth to a row, without a copy. A day of
    // seconds is 86 400 rows a column.
    mutable QList<double> m_sharedCells;
    mutable unsigned m_sharedColumns = 0;
    int m_sharedWidth = 0;
};
