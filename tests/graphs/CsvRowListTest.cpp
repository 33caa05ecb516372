// The list of a CSV file's lines against the table view it stands in for:
// over the same rows, set up as the window set up its table, it must look,
// scroll, select and move with the keys as the table did, a million rows
// included.

#include "graphs/csvwindow/CCsvRowList.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Columns 143 wide for the first and 100 for the other six make 743 pixels, more than the 430 of
// the view, so there is always something to scroll across.
constexpr int kColumns = 7;
constexpr int kMillion = 1'000'000;
const QSize kViewSize(430, 260);

// Rows made as they are asked for: a million of them cost nothing.
class NumberedRows : public QAbstractTableModel
{
public:
    explicit NumberedRows(int rows) : m_rows(rows) {}
    // A row has no children, so under a valid parent both counts are 0 and the model stays a flat
    // table.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kColumns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        if (role != Qt::DisplayRole)
            return {};
        // The text grows with the column, so each column fits to a width of its own: row 5, column
        // 2 reads "5 / xxx".
        return QStringLiteral("%1 / %2").arg(index.row()).arg(QString(index.column() + 1, QLatin1Char('x')));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        // In section 2 it is the title rather than the cells that decides a fitted width, which
        // the double click on that column's edge relies on.
        return section == 2 ? QStringLiteral("A title wider than its column") : QStringLiteral("Title %1").arg(section);
    }

    // Another file read: the rows all change at once.
    void Reset(int rows)
    {
        beginResetModel();
        // The count changes between the two calls, so views that hear of the reset already ask for
        // the new number of rows.
        m_rows = rows;
        endResetModel();
    }

private:
    int m_rows;
};

// The table as the window set it up before, and the list as it sets it up
// now, each in a window of its own of the same size over the same rows.
class CsvRowListTest : public ::testing::Test
{
protected:
    // Builds the model, the two windows and the two views afresh. A test may call it again for
    // another row count; m_table and m_list then point to new views, and indexes taken before
    // belong to a model that is gone.
    void Show(int rows)
    {
        m_model = std::make_unique<NumberedRows>(rows);
        m_tableWindow = std::make_unique<QWidget>();
        m_listWindow = std::make_unique<QWidget>();
        m_table = new QTableView(m_tableWindow.get());
        m_table->setModel(m_model.get());
        m_table->verticalHeader()->hide();
        m_table->horizontalHeader()->setDefaultSectionSize(100);
        m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_table->setSelectionMode(QAbstractItemView::SingleSelection);
        m_table->setWordWrap(false);
        m_table->setShowGrid(true);
        // The list is told nothing of whole-row or single selection, word wrap or grid, all of
        // which the table needs set. It has to behave that way by itself for the comparisons to
        // hold.
        m_list = new CCsvRowList(m_listWindow.get());
        m_list->setModel(m_model.get());
        m_list->Header()->setDefaultSectionSize(100);
        m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // One column unlike the default width makes a place computed as column times 100 come out
        // wrong, and so show up in the comparisons.
        m_table->setColumnWidth(0, 143);
        m_list->SetColumnWidth(0, 143);
        for (QWidget* window : {m_tableWindow.get(), m_listWindow.get()}) {
            window->resize(kViewSize);
            window->show();
        }
        m_table->resize(kViewSize);
        m_list->resize(kViewSize);
        // Views put off part of their layout to the event loop; until it has run, scroll bar
        // ranges are not settled enough to compare.
        QApplication::processEvents();
    }

    // The same done to both.
    template <typename Step>
    void OnBoth(Step step)
    {
        // The step runs twice, on the table first, and sees both views as a QAbstractItemView. It
        // must therefore keep no state from the first run that would change the second.
        step(static_cast<QAbstractItemView*>(m_table));
        step(static_cast<QAbstractItemView*>(m_list));
        QApplication::processEvents();
    }

    // Each drawn in its active window, where the chosen cell shows its focus.
    static QImage Picture(QWidget* widget)
    {
        // Two windows cannot be active at once, so each is activated just before its own picture
        // is taken. A selection or focus drawn for an inactive window would differ for no fault of
        // the list.
        widget->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(widget->window()));
        // One pixel format for both pictures, without alpha, lets the raw pixel values be compared
        // directly.
        return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    void ExpectSamePicture(const std::string& what)
    {
        const QImage table = Picture(m_table);
        const QImage list = Picture(m_list);
        // The loop below reads both pictures at the coordinates of the table's, so sizes must
        // match first. A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(table.size(), list.size()) << what;
        // Counting first gives one failure with the number of differing pixels instead of one
        // failure per pixel.
        int differing = 0;
        for (int y = 0; y < table.height(); ++y)
            for (int x = 0; x < table.width(); ++x)
                differing += table.pixel(x, y) != list.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << what;
    }
    void ExpectSamePlace(const std::string& what)
    {
        // With no current cell, row and column are both -1 in either view, so an empty model
        // compares equal without a special case.
        EXPECT_EQ(m_list->currentIndex().row(), m_table->currentIndex().row()) << what;
        EXPECT_EQ(m_list->currentIndex().column(), m_table->currentIndex().column()) << what;
        EXPECT_EQ(m_list->verticalScrollBar()->value(), m_table->verticalScrollBar()->value()) << what;
        EXPECT_EQ(m_list->horizontalScrollBar()->value(), m_table->horizontalScrollBar()->value()) << what;
        // Comparing the indexes themselves works because both views stand over the same m_model;
        // an index of another model would never be equal.
        EXPECT_EQ(m_list->selectionModel()->selectedRows(), m_table->selectionModel()->selectedRows()) << what;
    }

    // Members are destroyed in reverse order, so the windows, and with them the views, go before
    // the model they show. The two raw pointers below own nothing: each view belongs to its window
    // as a Qt child.
    std::unique_ptr<NumberedRows> m_model;
    std::unique_ptr<QWidget> m_tableWindow;
    std::unique_ptr<QWidget> m_listWindow;
    QTableView* m_table = nullptr;
    CCsvRowList* m_list = nullptr;
};

TEST_F(CsvRowListTest, ScrollBarsAndPicturesAreThoseOfTheTableWhereverTheListStands)
{
    Show(kMillion);
    EXPECT_EQ(m_list->RowHeight(), m_table->verticalHeader()->defaultSectionSize());
    // The bars count rows, and fewer than 20 fit into the view, so the end lies above 999 980.
    // Checked for both views before they are compared, since two ranges left at 0 would also be
    // equal.
    for (QAbstractScrollArea* view : {static_cast<QAbstractScrollArea*>(m_table), static_cast<QAbstractScrollArea*>(m_list)})
        ASSERT_GT(view->verticalScrollBar()->maximum(), kMillion - 20);
    EXPECT_EQ(m_list->verticalScrollBar()->maximum(), m_table->verticalScrollBar()->maximum());
    EXPECT_EQ(m_list->verticalScrollBar()->pageStep(), m_table->verticalScrollBar()->pageStep());
    EXPECT_EQ(m_list->horizontalScrollBar()->maximum(), m_table->horizontalScrollBar()->maximum());
    ExpectSamePicture("at the top");

    struct Stand {
        const char* what;
        int row;      // the vertical scroll bar's value; -1: its end
        int column;   // the horizontal one's
        int selected; // the row chosen, -1: none
    };
    // A stand that chooses no row keeps the choice of the one before: at the right end, row 41 is
    // still selected from the stand scrolled to the right.
    const Stand stands[] = {
        {"a row chosen in sight", 0, 0, 3},
        {"half way down", kMillion / 2, 0, kMillion / 2 + 2},
        {"at the end, the last row whole at the bottom", -1, 0, kMillion - 1},
        {"scrolled to the right", 40, 3, 41},
        {"at the right end, the last column whole", 40, -1, -1},
        {"the chosen row scrolled out of sight", 900, 1, 12},
    };
    for (const Stand& stand : stands) {
        OnBoth([&](QAbstractItemView* view) {
            // The choice comes before the scrolling because a view scrolls to its new current
            // cell. Done the other way round, choosing row 12 would pull the view back from row
            // 900, and the case out of sight would not be tested.
            if (stand.selected >= 0)
                view->selectionModel()->setCurrentIndex(m_model->index(stand.selected, 1),
                                                        QItemSelectionModel::ClearAndSelect
                                                            | QItemSelectionModel::Rows);
            QScrollBar* down = view->verticalScrollBar();
            QScrollBar* across = view->horizontalScrollBar();
            down->setValue(stand.row < 0 ? down->maximum() : stand.row);
            across->setValue(stand.column < 0 ? across->maximum() : stand.column);
        });
        ExpectSamePlace(stand.what);
        ExpectSamePicture(stand.what);
    }
    // The rows scroll by as the table's do, a few at a time.
    OnBoth([](QAbstractItemView* view) { view->verticalScrollBar()->setValue(kMillion / 2); });
    // The steps add up to 7, so both views end at row 500 007. Events are processed after each
    // step, so every small move is carried out on its own.
    for (int step : {1, 3, -2, 5})
        OnBoth([&](QAbstractItemView* view) { view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + step); });
    ExpectSamePicture("scrolled by a few rows");
}

TEST_F(CsvRowListTest, TheWheelScrollsAndAColumnsEdgeFitsItAsInTheTable)
{
    Show(kMillion);
    struct Turn {
        const char* what;
        QPoint angle; // eighths of a degree, a notch 120
    };
    // The two half notches check that a part of a notch is handled as in the table. The turns down
    // come to four notches net before the last entry, so its 20 notches up run into the first row.
    const Turn turns[] = {
        {"a notch down", {0, -120}},
        {"three notches down", {0, -360}},
        {"a notch up", {0, 120}},
        {"a notch to the right", {-120, 0}},
        {"half a notch down", {0, -60}},
        {"half a notch more", {0, -60}},
        {"far up, past the first row", {0, 2400}},
    };
    for (const Turn& turn : turns) {
        OnBoth([&](QAbstractItemView* view) {
            const QPointF at(60, 60);
            // The pixel delta is left empty, so the angle alone decides how far to scroll. The
            // event goes to the viewport, where a real wheel turn would arrive.
            QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), turn.angle, Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(view->viewport(), &wheel);
        });
        ExpectSamePlace(turn.what);
    }
    ExpectSamePicture("after the wheel");

    // Where the row numbers gain a digit just below the rows in sight, a
    // fitted column is wide enough for the rows the user scrolls to next.
    OnBoth([](QAbstractItemView* view) {
        // With fewer than 20 rows in sight from 9 980 on, none of them reaches 10 000, the first
        // number with five digits.
        view->verticalScrollBar()->setValue(9'980);
        view->horizontalScrollBar()->setValue(0);
    });
    const std::pair<QHeaderView*, QHeaderView*> headers{m_table->horizontalHeader(), m_list->Header()};
    for (const int column : {0, 2, 3}) {
        const int before = headers.first->sectionSize(column);
        for (QHeaderView* header : {headers.first, headers.second}) {
            // The last pixel inside the section is where the header takes hold of its edge. It is
            // worked out anew for each column, because fitting an earlier one moves the edges
            // after it.
            const QPoint edge(header->sectionViewportPosition(column) + header->sectionSize(column) - 1,
                              header->height() / 2);
            QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, edge);
        }
        QApplication::processEvents();
        // Makes sure the double click did fit the table's column. If it had missed the edge in
        // both headers, the widths would be unchanged and the next check would pass without
        // testing anything.
        EXPECT_NE(headers.first->sectionSize(column), before) << column;
        EXPECT_EQ(headers.second->sectionSize(column), headers.first->sectionSize(column)) << column;
    }
    ExpectSamePicture("columns fitted");
}

TEST_F(CsvRowListTest, AnotherFileReadWhileScrolledShowsItsRowsFromTheTopAsTheTableDid)
{
    Show(kMillion);
    const int counts[] = {40, 3, 0, kMillion};
    for (const int rows : counts) {
        OnBoth([](QAbstractItemView* view) {
            // When the million rows follow the empty file, the row asked for is -1. The index is
            // then invalid, and no row is chosen before that reset.
            view->selectionModel()->setCurrentIndex(view->model()->index(view->model()->rowCount() - 1, 1),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
            view->horizontalScrollBar()->setValue(2);
        });
        // Called once, outside OnBoth, because both views share the model and hear of the same
        // reset.
        m_model->Reset(rows);
        QApplication::processEvents();
        const std::string what = std::to_string(rows) + " rows read after the end of the last file";
        ExpectSamePlace(what);
        EXPECT_EQ(m_list->verticalScrollBar()->maximum(), m_table->verticalScrollBar()->maximum()) << what;
        ExpectSamePicture(what);
    }
}

TEST_F(CsvRowListTest, ARowAndAColumnAreFoundAtTheTablesPlaces)
{
    Show(kMillion);
    OnBoth([](QAbstractItemView* view) {
        view->verticalScrollBar()->setValue(kMillion - 40);
        view->horizontalScrollBar()->setValue(1);
    });
    const QRect viewport = m_table->viewport()->rect();
    // The grid of points starts and ends a few pixels outside the viewport, so the edges are
    // compared too. Steps of 7 and 29 pixels put points at varying depths within rows and columns.
    for (int y = -3; y < viewport.height() + 3; y += 7)
        for (int x = -3; x < viewport.width() + 3; x += 29) {
            const QModelIndex expected = m_table->indexAt(QPoint(x, y));
            EXPECT_EQ(m_list->indexAt(QPoint(x, y)), expected) << x << "," << y;
            // The way back from index to place; where the table found no cell, both are asked
            // about an invalid index.
            EXPECT_EQ(m_list->visualRect(expected), m_table->visualRect(expected)) << x << "," << y;
        }
    // Beyond the last row, in a list of a few rows, there is none.
    Show(3);
    EXPECT_FALSE(m_list->indexAt(QPoint(10, m_list->viewport()->height() - 2)).isValid());
    EXPECT_EQ(m_list->indexAt(QPoint(10, 3)), m_model->index(0, 0));
    // Three rows fit into the view whole, so there is nowhere to scroll.
    EXPECT_EQ(m_list->verticalScrollBar()->maximum(), 0);
    ExpectSamePicture("a few rows");
}

TEST_F(CsvRowListTest, AClickChoosesTheWholeRowAndOnlyThatRow)
{
    Show(kMillion);
    OnBoth([](QAbstractItemView* view) { view->verticalScrollBar()->setValue(kMillion - 30); });
    // With the bar at the left, column 0 ends at 143 and column 2 spans 243 to 342, so the first
    // click falls in column 0 and the others in column 2.
    for (const QPoint& click : {QPoint(20, 40), QPoint(250, 5), QPoint(330, 200)}) {
        OnBoth([&](QAbstractItemView* view) { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, click); });
        ASSERT_EQ(m_list->selectionModel()->selectedRows().size(), 1);
        // All seven cells of the row are selected, not just the one clicked; the ASSERT before it
        // shows that the previously clicked row was let go.
        EXPECT_EQ(m_list->selectionModel()->selectedIndexes().size(), kColumns);
        ExpectSamePlace("a click");
        ExpectSamePicture("a click");
    }
    // A click below the last row chooses nothing.
    Show(3);
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, QPoint(20, m_list->viewport()->height() - 3));
    EXPECT_TRUE(m_list->selectionModel()->selectedRows().isEmpty());
}

TEST_F(CsvRowListTest, TheKeysMoveTheChosenRowAsInTheTable)
{
    Show(kMillion);
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // The order matters, as each key starts from where the last one left off. Three Ups after two
    // Downs run into the first row, and PageDown and Down after Ctrl+End run into the last. Tab is
    // tried from the last cell and Backtab from the first, where there is no neighbour to move to.
    const Press presses[] = {
        {Qt::Key_Down, {}},          {Qt::Key_Down, {}},       {Qt::Key_Up, {}},          {Qt::Key_Up, {}},
        {Qt::Key_Up, {}},            {Qt::Key_PageDown, {}},   {Qt::Key_PageDown, {}},    {Qt::Key_PageUp, {}},
        {Qt::Key_End, {}},           {Qt::Key_Right, {}},      {Qt::Key_Home, {}},        {Qt::Key_Left, {}},
        {Qt::Key_Right, {}},         {Qt::Key_Tab, {}},        {Qt::Key_Backtab, {}},     {Qt::Key_End, Qt::ControlModifier},
        {Qt::Key_PageUp, {}},        {Qt::Key_PageDown, {}},   {Qt::Key_Down, {}},        {Qt::Key_End, {}},
        {Qt::Key_Tab, {}},           {Qt::Key_Backtab, {}},    {Qt::Key_Home, Qt::ControlModifier},
        {Qt::Key_Backtab, {}},       {Qt::Key_Tab, {}},        {Qt::Key_PageUp, {}},
    };
    OnBoth([](QAbstractItemView* view) { view->setFocus(); });
    int step = 0;
    for (const Press& press : presses) {
        OnBoth([&](QAbstractItemView* view) { QTest::keyClick(view, press.key, press.modifiers); });
        // Compared after each key, so a failure names the first press that parted the two views;
        // numbering starts at 0, so "key 4" is the fifth press.
        ExpectSamePlace("key " + std::to_string(step++));
    }
    ExpectSamePicture("after the keys");
}

} // namespace
