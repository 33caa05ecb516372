/*
 * Swaps a dialog's placeholder control for a read-only table view and later fits that view to the
 * host's size.
 */
#include "recorder/ReportList.h"

#include "platform/DialogResources.h"

#include <QHeaderView>
#include <QTableView>

QTableView* ReplaceReportList(QWidget* host, int id, QAbstractItemModel* model, int pixelHeight)
{
    auto* list = new QTableView(host);
    if (QWidget* placeholder = GetDlgItem(host, id)) {
        list->setGeometry(placeholder->geometry());
        list->setFont(placeholder->font());
        // Geometry and font have to be copied before this point, because the placeholder is gone
        // afterwards.
        delete placeholder;
    }
    list->setObjectName(QStringLiteral("ctl%1").arg(id));
    QFont font = list->font();
    font.setPixelSize(pixelHeight);
    list->setFont(font);
    list->setModel(model);
    list->verticalHeader()->hide();
    // The row height is measured after setFont, so it follows pixelHeight, with 4 pixels to spare.
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    list->horizontalHeader()->setHighlightSections(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setShowGrid(true);
    list->setWordWrap(false);
    list->setCornerButtonEnabled(false);
    list->show();
    return list;
}

void StretchReportList(QTableView* list, const QWidget* host, int margin)
{
    if (!list || !host)
        return;
    const QRect place = list->geometry();
    // Clamped at 0: a host 100 wide with the list at x 90 and a margin of 20 would otherwise give
    // -10.
    list->resize(std::max(0, host->width() - place.x() - margin), std::max(0, host->height() - place.y() - margin));
}
