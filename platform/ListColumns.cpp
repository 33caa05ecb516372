#include "platform/ListColumns.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <cmath>

namespace {

int TitleWidth(const QHeaderView* header, int column)
{
    return header && !header->isHidden() ? header->sectionSizeHint(column) : 0;
}

// Each digit of the sample as the widest digit of the list's font: digits
// may be proportional, and a column that fits one date would cut another.
QString WithWidestDigits(const QString& sample, const QFontMetricsF& metrics)
{
    QChar widest = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit)
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    QString text = sample;
    for (QChar& c : text)
        if (c.isDigit())
            c = widest;
    return text;
}

// A cell draws its text inside the focus frame's margin on either side and
// left of the grid line, and cuts a text whose exact width is wider.
int CellWidth(const QTableView* list, const QString& sample)
{
    const QFontMetricsF metrics(list->font());
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const int gridLine = list->showGrid() ? 1 : 0;
    const qreal text = metrics.horizontalAdvance(WithWidestDigits(sample, metrics));
    return static_cast<int>(std::ceil(text)) + 2 * margin + gridLine;
}

} // namespace

void SetListColumnWidth(QTableView* list, int column, int width)
{
    if (list)
        SetListColumnWidth(list->horizontalHeader(), column, width);
}

void SetListColumnWidth(QHeaderView* header, int column, int width)
{
    if (header)
        header->resizeSection(column, std::max(width, TitleWidth(header, column)));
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
