#include "platform/ListColumns.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace {

int TitleWidth(const QTableView* list, int column)
{
    const QHeaderView* header = list->horizontalHeader();
    return header && !header->isHidden() ? header->sectionSizeHint(column) : 0;
}

// A cell draws its text inside the focus frame's margin on either side.
int CellWidth(const QTableView* list, const QString& text)
{
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    return list->fontMetrics().horizontalAdvance(text) + 2 * margin;
}

} // namespace

void SetListColumnWidth(QTableView* list, int column, int width)
{
    if (list)
        list->setColumnWidth(column, std::max(width, TitleWidth(list, column)));
}

void SetListColumnWidth(QTableView* list, int column, int width, const QString& sample)
{
    if (list)
        SetListColumnWidth(list, column, std::max(width, CellWidth(list, sample)));
}

void WidenListColumnsToCells(QTableView* list)
{
    if (!list || !list->model())
        return;
    const QAbstractItemView* view = list;
    for (int column = 0; column < list->model()->columnCount(); ++column) {
        const int cells = view->sizeHintForColumn(column);
        if (cells > list->columnWidth(column))
            list->setColumnWidth(column, cells);
    }
}
