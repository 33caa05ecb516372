/*
 * Shows a model as a table whose rows share one height, so that a row's place is a multiplication
 * and no state is kept per row. A horizontal header holds the widths, order and offset of the
 * columns, and m_contentTop holds the pixel scrolled to the top of the viewport. Scroll bar
 * changes arrive in scrollContentsBy, layout changes in updateGeometries; both derive m_contentTop
 * from the bar through ContentTop, and drawing, hit tests and cursor moves work from that stored
 * value. The bar's range and the row height must therefore be up to date before ContentTop is
 * asked.
 */
#include "graphs/csvwindow/CCsvRowList.h"

#include <QEvent>
#include <QHeaderView>
#include <QHoverEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <limits>

namespace {

// A grid line takes the last pixel of each cell's width and height.
constexpr int kGridLine = 1;

// A place far beyond the viewport, kept where a rectangle's edges still add
// up without overflow.
int ClampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
}

} // namespace

CCsvRowList::CCsvRowList(QWidget* parent)
    : QAbstractItemView(parent)
    , m_header(new QHeaderView(Qt::Horizontal, this))
{
    // The title bar of a table: a title is lit while its column holds the
    // selected row.
    m_header->setSectionsClickable(true);
    m_header->setHighlightSections(true);
    connect(m_header, &QHeaderView::sectionResized, this, &CCsvRowList::OnColumnsChanged);
    connect(m_header, &QHeaderView::sectionMoved, this, &CCsvRowList::OnColumnsChanged);
    connect(m_header, &QHeaderView::sectionCountChanged, this, &CCsvRowList::OnColumnsChanged);
    connect(m_header, &QHeaderView::geometriesChanged, this, &CCsvRowList::updateGeometries);
    connect(m_header, &QHeaderView::sectionHandleDoubleClicked, this, &CCsvRowList::FitColumn);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setTabKeyNavigation(true);
    UpdateRowHeight();
}

void CCsvRowList::setModel(QAbstractItemModel* model)
{
    // The title bar first: the view hands it the new selection model.
    m_header->setModel(model);
    QAbstractItemView::setModel(model);
}

// QAbstractItemView::setModel calls this with a fresh selection model. Qt turns down a selection
// model whose model differs from the view's, which is why setModel gives the header its model
// first.
void CCsvRowList::setSelectionModel(QItemSelectionModel* selectionModel)
{
    QAbstractItemView::setSelectionModel(selectionModel);
    m_header->setSelectionModel(selectionModel);
}

int CCsvRowList::ColumnWidth(int column) const
{
    return m_header->sectionSize(column);
}

void CCsvRowList::SetColumnWidth(int column, int width)
{
    m_header->resizeSection(column, width);
}

int CCsvRowList::RowCount() const
{
    // Without a model the list counts as empty, which lets painting and geometry run before
    // setModel.
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int CCsvRowList::ColumnCount() const
{
    return model() ? model()->columnCount(rootIndex()) : 0;
}

// A table's rows take its row header's default height: the style's, or
// what the font needs within the header's margins.
void CCsvRowList::UpdateRowHeight()
{
    const int fontNeeds = fontMetrics().height() + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    // At least 1, because RowAt and RowsThatFit divide by the row height.
    m_rowHeight = std::max({1, fontNeeds, style()->pixelMetric(QStyle::PM_HeaderDefaultSectionSizeVertical, nullptr, this)});
}

qint64 CCsvRowList::ContentHeight() const
{
    // In 64 bits, since rows times height can pass the range of int: 100 million rows of 30 pixels
    // make 3 billion.
    return qint64(RowCount()) * m_rowHeight;
}

// The pixel of the content that the bar's value stands for. By whole rows, with 100 rows of 20
// pixels in a viewport of 210, the bar ends at 90: value 89 gives 1780, but 90 gives 2000 - 210 =
// 1790 and not 1800, so the last row ends at the bottom edge.
qint64 CCsvRowList::ContentTop() const
{
    const QScrollBar* bar = verticalScrollBar();
    if (verticalScrollMode() == ScrollPerPixel)
        return bar->value();
    // Scrolled to the end, the last row stands whole at the bottom.
    if (bar->maximum() > 0 && bar->value() == bar->maximum())
        return std::max<qint64>(0, ContentHeight() - viewport()->height());
    return qint64(bar->value()) * m_rowHeight;
}

// In viewport coordinates, negative for a row that starts above the viewport. It uses the stored
// m_contentTop and not the bar, so it agrees with what is drawn while a scroll is still being
// handled.
int CCsvRowList::RowTop(int row) const
{
    return ClampToInt(qint64(row) * m_rowHeight - m_contentTop);
}

int CCsvRowList::RowsThatFit(int height) const
{
    return std::max(1, height / m_rowHeight);
}

// The row at a viewport height, or -1 above the first and below the last row. The callers choose
// what -1 means: the page keys, for example, take it as the first or the last row.
int CCsvRowList::RowAt(int y) const
{
    const qint64 content = qint64(y) + m_contentTop;
    if (content < 0 || content >= ContentHeight())
        return -1;
    return int(content / m_rowHeight);
}

int CCsvRowList::ColumnAt(int x) const
{
    return m_header->logicalIndexAt(x);
}

// Guards against an index of another model or another parent and against hidden columns. Validity
// is tested first because the later tests read the index.
bool CCsvRowList::IsShownCell(const QModelIndex& index) const
{
    return index.isValid() && index.model() == model() && index.parent() == rootIndex() && !isIndexHidden(index);
}

QRect CCsvRowList::visualRect(const QModelIndex& index) const
{
    if (!IsShownCell(index))
        return {};
    // The grid's pixel is left out: row 3 of 20 pixels with 50 scrolled away starts at 10 and is
    // 19 high.
    return QRect(m_header->sectionViewportPosition(index.column()), RowTop(index.row()),
                 ColumnWidth(index.column()) - kGridLine, m_rowHeight - kGridLine);
}

QModelIndex CCsvRowList::indexAt(const QPoint& point) const
{
    const int row = RowAt(point.y());
    const int column = ColumnAt(point.x());
    // A point on a grid line belongs to the cell it closes, since RowAt divides by the full row
    // height.
    return row >= 0 && column >= 0 ? model()->index(row, column, rootIndex()) : QModelIndex();
}

bool CCsvRowList::isIndexHidden(const QModelIndex& index) const
{
    return m_header->isSectionHidden(index.column());
}

int CCsvRowList::horizontalOffset() const
{
    return m_header->offset();
}

int CCsvRowList::verticalOffset() const
{
    // Clamped for Qt's int interface; the exact place stays in m_contentTop.
    return ClampToInt(m_contentTop);
}

void CCsvRowList::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!IsShownCell(index))
        return;
    ScrollToRow(index.row(), hint);
    ScrollToColumn(index.column(), hint);
    update(index);
}

// As a table scrolls to a row: not at all when the row is in sight whole,
// else with the row at the top or the bottom, or as asked.
void CCsvRowList::ScrollToRow(int row, ScrollHint hint)
{
    const int height = viewport()->height();
    const int top = RowTop(row);
    // EnsureVisible is turned into a fixed position first. A row higher than the viewport is shown
    // from its top, as its end could not be in sight together with its start.
    if (hint == EnsureVisible) {
        if (top < 0 || m_rowHeight > height)
            hint = PositionAtTop;
        else if (top + m_rowHeight > height)
            hint = PositionAtBottom;
        else
            return;
    }
    QScrollBar* bar = verticalScrollBar();
    const qint64 position = qint64(row) * m_rowHeight;
    // In this mode the bar counts pixels, otherwise rows. A position outside the bar's range is
    // cut to it by setValue.
    if (verticalScrollMode() == ScrollPerPixel) {
        if (hint == PositionAtTop)
            bar->setValue(ClampToInt(position));
        else if (hint == PositionAtBottom)
            bar->setValue(ClampToInt(position - height + m_rowHeight));
        else if (hint == PositionAtCenter)
            bar->setValue(ClampToInt(position - (height - m_rowHeight) / 2));
        return;
    }
    int first = row;
    if (hint == PositionAtBottom || hint == PositionAtCenter) {
        // The rows above it that fit in with it whole.
        const int room = hint == PositionAtCenter ? height / 2 : height;
        // With rows of 20 pixels and a viewport of 210, ten rows fit, so row 50 at the bottom
        // makes 50 - 9 = 41 the first row. Centred, the room is 105 and the first row is 46.
        first = std::max(0, row - std::max(0, room / m_rowHeight - 1));
    }
    bar->setValue(first);
}

// For columns only PositionAtCenter is treated apart; the other hints move the view just as far as
// the column needs to come into sight.
void CCsvRowList::ScrollToColumn(int column, ScrollHint hint)
{
    const int width = viewport()->width();
    const int position = m_header->sectionPosition(column);
    const int cellWidth = ColumnWidth(column);
    const int left = position - m_header->offset();
    QScrollBar* bar = horizontalScrollBar();
    if (horizontalScrollMode() == ScrollPerPixel) {
        if (hint == PositionAtCenter)
            bar->setValue(position - (width - cellWidth) / 2);
        else if (left < 0 || cellWidth > width)
            bar->setValue(position);
        else if (left + cellWidth > width)
            bar->setValue(position - width + cellWidth);
        return;
    }
    const bool beforeLeft = left < 0;
    const bool pastRight = left + cellWidth > width;
    int visual = m_header->visualIndex(column);
    if (hint == PositionAtCenter || pastRight) {
        // The columns left of it that fit in with it.
        const int room = hint == PositionAtCenter ? width / 2 : width;
        // Walks left while the columns still fit. With a cell of 100, neighbours of 80 and 70 and
        // a room of 200, the first gives 180 and is taken, the second gives 250 and is not, so the
        // view starts one column further left.
        for (int used = cellWidth; visual > 0; --visual) {
            used += ColumnWidth(m_header->logicalIndex(visual - 1));
            if (used > room)
                break;
        }
    }
    // A column in sight whole leaves the bar alone. One that starts before the left edge and does
    // not reach past the right becomes the first column itself.
    if (beforeLeft || pastRight || hint == PositionAtCenter)
        bar->setValue(visual);
}

// Columns are counted by their place on the screen and turned back into model columns at the end,
// so the keys follow the order the user has dragged the columns into. Rows and columns stop at the
// ends, except for Tab and back-Tab, which go around.
QModelIndex CCsvRowList::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const int lastRow = RowCount() - 1;
    const int lastColumn = ColumnCount() - 1;
    if (lastRow < 0 || lastColumn < 0)
        return {};
    const QModelIndex current = currentIndex();
    // With no current cell, any key leads to the first cell.
    if (!current.isValid())
        return model()->index(0, m_header->logicalIndex(0), rootIndex());
    int row = current.row();
    int visual = m_header->visualIndex(current.column());
    // In a right-to-left layout the first column is on the right, so the arrow keys swap to keep
    // following the screen.
    if (isRightToLeft() && (cursorAction == MoveLeft || cursorAction == MoveRight))
        cursorAction = cursorAction == MoveLeft ? MoveRight : MoveLeft;
    switch (cursorAction) {
    case MoveUp:
        row = std::max(0, row - 1);
        break;
    case MoveDown:
        row = std::min(lastRow, row + 1);
        break;
    case MoveLeft:
        visual = std::max(0, visual - 1);
        break;
    case MoveRight:
        visual = std::min(lastColumn, visual + 1);
        break;
    case MovePrevious:
        // Tab goes through the cells row by row, and around from the first.
        if (--visual < 0) {
            visual = lastColumn;
            row = row > 0 ? row - 1 : lastRow;
        }
        break;
    case MoveNext:
        if (++visual > lastColumn) {
            visual = 0;
            row = row < lastRow ? row + 1 : 0;
        }
        break;
    case MoveHome:
        visual = 0;
        if (modifiers & Qt::ControlModifier)
            row = 0;
        break;
    case MoveEnd:
        visual = lastColumn;
        if (modifiers & Qt::ControlModifier)
            row = lastRow;
        break;
    case MovePageUp: {
        // The row one viewport height above the current row's lower edge. With rows of 20, a
        // viewport of 210 and nothing scrolled, row 15 ends at 318, and 318 - 210 = 108 lies in
        // row 5.
        const int above = RowAt(visualRect(current).bottom() - viewport()->height());
        row = above < 0 ? 0 : above;
        break;
    }
    case MovePageDown: {
        // Measured from the upper edge here: row 15 starts at 300, and 300 + 210 = 510 lies in row
        // 25.
        const int below = RowAt(visualRect(current).top() + viewport()->height());
        row = below < 0 ? lastRow : below;
        break;
    }
    }
    return model()->index(row, m_header->logicalIndex(visual), rootIndex());
}

void CCsvRowList::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    const QRect area = rect.normalized();
    const bool rightToLeft = isRightToLeft();
    // The range needs its lower column first, and in a right-to-left layout that column is at the
    // right edge of the rectangle.
    const QModelIndex topLeft = indexAt(QPoint(rightToLeft ? area.right() : area.left(), area.top()));
    const QModelIndex bottomRight = indexAt(QPoint(rightToLeft ? area.left() : area.right(), area.bottom()));
    // A corner outside the cells leaves the selection as it was.
    if (!selectionModel() || !topLeft.isValid() || !bottomRight.isValid())
        return;
    QItemSelection selection;
    const QItemSelectionRange range(topLeft, bottomRight);
    // Qt calls a range empty when it holds no cell that can be selected. The empty selection is
    // still passed on, so that a command that clears takes effect.
    if (!range.isEmpty())
        selection.append(range);
    selectionModel()->select(selection, command);
}

QRegion CCsvRowList::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid() || range.parent() != rootIndex())
            continue;
        const QRect first = visualRect(range.topLeft());
        const QRect last = visualRect(range.bottomRight());
        // Joining the corner cells covers what lies between them; the extra pixel takes in the
        // grid line that visualRect leaves out.
        region += (first | last).adjusted(0, 0, kGridLine, kGridLine).intersected(viewport()->rect());
    }
    return region;
}

// As a table fits a column: the rows in sight first, then, up to the title
// bar's precision, the rows next to them, below and above in turn, so that
// a fitted column holds the cells the user scrolls to next as well.
int CCsvRowList::sizeHintForColumn(int column) const
{
    if (!model() || column < 0 || column >= ColumnCount())
        return -1;
    // The font and the style must be settled before cells are measured with them.
    ensurePolished();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const auto widthOf = [&](int row) {
        const QModelIndex index = model()->index(row, column, rootIndex());
        return itemDelegateForIndex(index)->sizeHint(option, index).width();
    };
    const int precision = m_header->resizeContentsPrecision();
    const int lastRow = RowCount() - 1;
    const int top = std::max(0, RowAt(0));
    // RowAt gives -1 when the rows end above the viewport's lower edge, and a list that is not
    // shown has no rows in sight to go by; both measure down to the last row.
    int bottom = RowAt(viewport()->height());
    if (!isVisible() || bottom < 0)
        bottom = lastRow;
    int hint = 0;
    int processed = 0;
    // The rows in sight count whatever the precision; none more with 0.
    int below = top - 1;
    // A positive precision limits the number of rows measured, 0 stops after the rows in sight,
    // and a negative one goes on until the rows run out.
    while (below < bottom && (precision <= 0 || processed < precision)) {
        hint = std::max(hint, widthOf(++below));
        ++processed;
    }
    int above = top;
    while (precision != 0 && processed != precision && (above > 0 || below < lastRow)) {
        // Even counts go down and odd ones up, until one side is used up. With rows 40 to 59 in
        // sight and a precision of 24, the rows 60, 39, 61 and 38 follow.
        const bool up = (processed % 2 != 0 && above > 0) || below == lastRow;
        hint = std::max(hint, widthOf(up ? --above : ++below));
        ++processed;
    }
    return hint + kGridLine;
}

void CCsvRowList::initViewItemOption(QStyleOptionViewItem* option) const
{
    QAbstractItemView::initViewItemOption(option);
    // A selected row is lit across each cell's whole width.
    option->showDecorationSelected = true;
}

void CCsvRowList::updateGeometries()
{
    // The title bar lies in a top margin of the viewport, not over it, so viewport heights count
    // from the first row's area.
    const int titleHeight = m_header->isHidden() ? 0 : std::max(m_header->minimumHeight(), m_header->sizeHint().height());
    setViewportMargins(0, titleHeight, 0, 0);
    const QRect area = viewport()->geometry();
    m_header->setGeometry(area.left(), area.top() - titleHeight, area.width(), titleHeight);
    // A hidden header does not lay itself out, yet its length and offset are still used here. The
    // slot is protected in QHeaderView, hence the call by name.
    if (m_header->isHidden())
        QMetaObject::invokeMethod(m_header, "updateGeometries");
    // With no scroll bar needed the viewport has all the room.
    QSize size = viewport()->size();
    const QSize most = maximumViewportSize();
    if (most.width() >= m_header->length() && most.height() >= ContentHeight())
        size = most;
    UpdateHorizontalScrollBar(size);
    UpdateVerticalScrollBar(size);
    // The top can change although the bar's value does not: at the end of 100 rows of 20 pixels, a
    // viewport growing from 210 to 215 leaves the bar at 90 but moves the top from 1790 to 1785.
    const qint64 top = ContentTop();
    if (top != m_contentTop) {
        m_contentTop = top;
        viewport()->update();
    }
    QAbstractItemView::updateGeometries();
}

// As a table's: by whole rows, the last step showing the last row whole at
// the bottom; or by pixels where the style scrolls so.
void CCsvRowList::UpdateVerticalScrollBar(const QSize& viewport)
{
    QScrollBar* bar = verticalScrollBar();
    const int rows = RowCount();
    if (verticalScrollMode() == ScrollPerPixel) {
        bar->setPageStep(viewport.height());
        bar->setRange(0, ClampToInt(std::max<qint64>(0, ContentHeight() - viewport.height())));
        // A little less than a row's height in most cases: 210 pixels with ten rows in sight give
        // 210 / 11 = 19.
        bar->setSingleStep(std::max(2, viewport.height() / (RowsThatFit(viewport.height()) + 1)));
        return;
    }
    const int inSight = RowsThatFit(viewport.height());
    // The highest value is the first row of the last full page, 90 for 100 rows with ten in sight;
    // ContentTop relies on this for its end position.
    bar->setRange(0, std::max(0, rows - inSight));
    bar->setPageStep(inSight);
    bar->setSingleStep(1);
}

void CCsvRowList::UpdateHorizontalScrollBar(const QSize& viewport)
{
    QScrollBar* bar = horizontalScrollBar();
    const int columns = m_header->count() - m_header->hiddenSectionCount();
    int inSight = 0;
    // Counts from the last column leftwards how many fit, because the last scroll step has to show
    // those. With widths of 100, 100, 150 and 120 in 300 pixels, 120 + 150 fit and the next would
    // make 370, so two are in sight and the bar runs from 0 to 2.
    for (int width = 0, visual = m_header->count() - 1; visual >= 0; --visual) {
        const int column = m_header->logicalIndex(visual);
        if (m_header->isSectionHidden(column))
            continue;
        width += m_header->sectionSize(column);
        if (width > viewport.width())
            break;
        ++inSight;
    }
    // A last column wider than the viewport still counts as one, so that the bar can reach it.
    inSight = std::max(inSight, 1);
    if (horizontalScrollMode() == ScrollPerItem) {
        bar->setRange(0, std::max(0, columns - inSight));
        bar->setPageStep(inSight);
        // When all columns fit, the offset is reset directly, since a bar whose value stays the
        // same would not call scrollContentsBy.
        if (inSight >= columns)
            m_header->setOffset(0);
        bar->setSingleStep(1);
        return;
    }
    bar->setPageStep(viewport.width());
    bar->setRange(0, std::max(0, m_header->length() - viewport.width()));
    bar->setSingleStep(std::max(2, viewport.width() / (inSight + 1)));
}

// The bars may count rows and columns, so the steps passed in are replaced by the pixels moved,
// taken from the header's offset and from ContentTop. Offset and m_contentTop are set before the
// viewport scrolls, because the strip laid bare is painted from them.
void CCsvRowList::scrollContentsBy(int dx, int dy)
{
    if (dx) {
        const int before = m_header->offset();
        const QScrollBar* bar = horizontalScrollBar();
        if (horizontalScrollMode() == ScrollPerPixel)
            m_header->setOffset(bar->value());
        else if (bar->maximum() > 0 && bar->value() == bar->maximum())
            m_header->setOffsetToLastSection();
        else
            m_header->setOffsetToSectionPosition(bar->value());
        // An offset going from 100 to 180 gives -80, which moves the picture to the left; a
        // right-to-left layout moves it the other way.
        dx = before - m_header->offset();
        if (isRightToLeft())
            dx = -dx;
    }
    if (dy) {
        const qint64 top = ContentTop();
        const qint64 moved = m_contentTop - top;
        m_contentTop = top;
        // A jump of a viewport or more leaves nothing drawn in sight.
        if (moved >= viewport()->height() || -moved >= viewport()->height()) {
            viewport()->update();
            return;
        }
        // Fits an int, because moves of a viewport height or more have returned above.
        dy = int(moved);
    }
    viewport()->scroll(dx, dy);
}

// A double click on a column's edge fits it to its title and the cells in sight.
void CCsvRowList::FitColumn(int column)
{
    m_header->resizeSection(column, std::max(sizeHintForColumn(column), m_header->sectionSizeHint(column)));
}

void CCsvRowList::OnColumnsChanged()
{
    // New widths, order or count change the bar's range, so the geometry comes first and the
    // repaint after it.
    updateGeometries();
    viewport()->update();
}

bool CCsvRowList::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // Remembered for DrawCell, which lights the cell under the mouse; the event still goes on
        // to the base class.
        m_hover = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint());
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        m_hover = QModelIndex();
        break;
    default:
        break;
    }
    return QAbstractItemView::viewportEvent(event);
}

void CCsvRowList::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        // The height first: updateGeometries derives the range of the bar and the top of the
        // content from it.
        UpdateRowHeight();
        updateGeometries();
    }
    QAbstractItemView::changeEvent(event);
}

// As a table draws itself: the cells of the rows and columns in the dirty
// area, then the grid over them, both ending where the last row and column
// end.
void CCsvRowList::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    if (RowCount() == 0 || m_header->count() == 0 || !itemDelegate())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const bool rightToLeft = isRightToLeft();
    // The last pixel of the content from the left edge. In a right-to-left layout it is the
    // content's width instead, which is subtracted from the viewport's width to find the left end.
    const int contentRight = m_header->length() - m_header->offset() - (rightToLeft ? 0 : 1);
    const int contentBottom = ClampToInt(ContentHeight() - m_contentTop - 1);
    for (QRect area : event->region()) {
        area.setBottom(std::min(area.bottom(), contentBottom));
        if (rightToLeft)
            area.setLeft(std::max(area.left(), viewport()->width() - contentRight));
        else
            area.setRight(std::min(area.right(), contentRight));
        if (!area.isValid())
            continue;
        // The header gives -1 beyond its sections, which the lines below turn into the first or
        // last column. The edges swap in a right-to-left layout because the screen's left then
        // holds the higher index.
        int left = m_header->visualIndexAt(area.left());
        int right = m_header->visualIndexAt(area.right());
        if (rightToLeft)
            std::swap(left, right);
        left = left < 0 ? 0 : left;
        right = right < 0 ? m_header->count() - 1 : right;
        const int top = RowAt(area.top());
        int bottom = RowAt(area.bottom());
        bottom = bottom < 0 ? RowCount() - 1 : bottom;
        if (top < 0 || top > bottom)
            continue;
        DrawCells(painter, option, top, bottom, left, right);
        DrawGrid(painter, area, top, bottom, left, right);
    }
}

void CCsvRowList::DrawCells(QPainter& painter, QStyleOptionViewItem& option, int firstRow, int lastRow,
                            int firstVisual, int lastVisual) const
{
    // In a right-to-left layout the grid line is the first pixel of a cell and not the last, so
    // the content moves over by one.
    const int gridOnTheLeft = isRightToLeft() ? kGridLine : 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        const int y = RowTop(row);
        for (int visual = firstVisual; visual <= lastVisual; ++visual) {
            const int column = m_header->logicalIndex(visual);
            if (m_header->isSectionHidden(column))
                continue;
            option.rect = QRect(m_header->sectionViewportPosition(column) + gridOnTheLeft, y,
                                ColumnWidth(column) - kGridLine, m_rowHeight - kGridLine);
            DrawCell(painter, option, model()->index(row, column, rootIndex()));
        }
    }
}

// The option is taken by value: the flags set for this cell must not reach the next one.
void CCsvRowList::DrawCell(QPainter& painter, QStyleOptionViewItem option, const QModelIndex& index) const
{
    if (selectionModel() && selectionModel()->isSelected(index))
        option.state |= QStyle::State_Selected;
    if (index == m_hover)
        option.state |= QStyle::State_MouseOver;
    if (option.state & QStyle::State_Enabled) {
        const bool enabled = (model()->flags(index) & Qt::ItemIsEnabled) != 0;
        if (!enabled)
            option.state &= ~QStyle::State_Enabled;
        // The palette group follows the cell's own flag, so a disabled cell is drawn greyed within
        // an enabled list.
        option.palette.setCurrentColorGroup(enabled ? QPalette::Normal : QPalette::Disabled);
    }
    if (index == currentIndex() && (hasFocus() || viewport()->hasFocus()))
        option.state |= QStyle::State_HasFocus;
    // The row's background goes below what the delegate paints.
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
    itemDelegateForIndex(index)->paint(&painter, option, index);
}

void CCsvRowList::DrawGrid(QPainter& painter, const QRect& area, int firstRow, int lastRow, int firstVisual,
                           int lastVisual) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The style hint returns the colour as an int; reading it with fromRgba keeps its alpha.
    const auto color = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const QPen old = painter.pen();
    painter.setPen(QPen(color, kGridLine, Qt::SolidLine));
    for (int row = firstRow; row <= lastRow; ++row) {
        // The last pixel of the row, which DrawCells left free: 19 for a row of 20 pixels at the
        // top.
        const int y = RowTop(row) + m_rowHeight - kGridLine;
        painter.drawLine(area.left(), y, area.right(), y);
    }
    for (int visual = firstVisual; visual <= lastVisual; ++visual) {
        const int column = m_header->logicalIndex(visual);
        if (m_header->isSectionHidden(column))
            continue;
        int x = m_header->sectionViewportPosition(column);
        if (!isRightToLeft())
            x += ColumnWidth(column) - kGridLine;
        painter.drawLine(x, area.top(), x, area.bottom());
    }
    // The painter goes on to the next dirty rectangle, whose cells should not start with the
    // grid's pen.
    painter.setPen(old);
}
