#pragma once

#include <QAbstractItemView>
#include <QPersistentModelIndex>

class QHeaderView;

// The list of a file's lines in the CSV graph window: the lines as rows
// under the bar of column titles, with grid lines, a row selected whole and
// one at a time, scrolled a row at a time as a table scrolls.
//
// A table view keeps a section for every row in its row header, even a
// hidden one: a log of a million lines made and filled eight megabytes of
// them each time a file was shown, and every place of a row was looked up
// there. Here every row has the height of a table's row, so a row's place
// is worked out from its number and nothing is kept per row; the columns
// keep their title bar, which the user widens, as before.
class CCsvRowList : public QAbstractItemView
{
    Q_OBJECT
public:
    explicit CCsvRowList(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void setSelectionModel(QItemSelectionModel* selectionModel) override;

    // The bar of column titles, which holds the columns' widths.
    QHeaderView* Header() const { return m_header; }
    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);
    // The height of every row, grid line included: that of a table's row in
    // the list's style and font.
    int RowHeight() const { return m_rowHeight; }
    // The row and the column at a place of the viewport; -1 beyond them.
    int RowAt(int y) const;
    int ColumnAt(int x) const;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    // The widest cell of a column among the rows in sight and, up to the
    // title bar's precision, the rows next to them.
    int sizeHintForColumn(int column) const override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void initViewItemOption(QStyleOptionViewItem* option) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int RowCount() const;
    // A cell of this list's rows in a column that is not hidden.
    bool IsShownCell(const QModelIndex& index) const;
    int ColumnCount() const;
    // Where the rows' content stands against the viewport's top, in pixels:
    // a row's top is its number times the row height less this.
    qint64 ContentTop() const;
    qint64 ContentHeight() const;
    // The top of a row in the viewport, kept within what a rectangle holds.
    int RowTop(int row) const;
    // The rows that fit whole into a viewport this high (at least one).
    int RowsThatFit(int height) const;
    void UpdateRowHeight();
    void UpdateVerticalScrollBar(const QSize& viewport);
    void UpdateHorizontalScrollBar(const QSize& viewport);
    void ScrollToRow(int row, ScrollHint hint);
    void ScrollToColumn(int column, ScrollHint hint);
    // The cells of the rows and the columns (in the title bar's order) of an area.
    void DrawCells(QPainter& painter, QStyleOptionViewItem& option, int firstRow, int lastRow, int firstVisual,
                   int lastVisual) const;
    void DrawCell(QPainter& painter, QStyleOptionViewItem option, const QModelIndex& index) const;
    // The grid over the rows and the columns (in the title bar's order) of an area.
    void DrawGrid(QPainter& painter, const QRect& area, int firstRow, int lastRow, int firstVisual,
                  int lastVisual) const;
    void FitColumn(int column);
    void OnColumnsChanged();

    QHeaderView* m_header;
    int m_rowHeight = 1;
    qint64 m_contentTop = 0;
    // The cell under the mouse, which a style may draw lit.
    QPersistentModelIndex m_hover;
};
