#include "settings/CBackTabCtrl.h"

#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace {

constexpr int kTextInset = 4;     // the caption's distance from the tab's top-left corner
constexpr int kWidthPadding = 12; // room right of the widest caption
constexpr int kRaise = 2;         // the selected tab stands this much higher

}  // namespace

CBackTabCtrl::CBackTabCtrl(QWidget* parent)
    : QTabBar(parent),
      m_normalColor(palette().color(QPalette::Button)),
      m_selectedColor(palette().color(QPalette::Light))
{
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
}

QColor CBackTabCtrl::TabColor(int index) const
{
    return index == currentIndex() ? m_selectedColor : m_normalColor;
}

// Fixed-size tabs: the widest caption decides the width of all of them.
QSize CBackTabCtrl::tabSizeHint(int /*index*/) const
{
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, fontMetrics().horizontalAdvance(tabText(i)));
    return {widest + kTextInset + kWidthPadding, fontMetrics().height() + 2 * kTextInset};
}

QSize CBackTabCtrl::minimumTabSizeHint(int index) const
{
    return tabSizeHint(index);
}

void CBackTabCtrl::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // The line under the strip, which the selected tab opens.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    for (int i = 0; i < count(); ++i)
        if (i != currentIndex())
            DrawItem(painter, i);
    if (currentIndex() >= 0)
        DrawItem(painter, currentIndex());
}

void CBackTabCtrl::DrawItem(QPainter& painter, int index) const
{
    QRect rect = tabRect(index);
    const bool selected = index == currentIndex();
    if (!selected)
        rect.setTop(rect.top() + kRaise);
    else
        rect.setBottom(rect.bottom() + 1);
    // The raised edges around the field, as a tab control draws them.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(rect.bottomLeft(), rect.topLeft());
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(rect.topRight(), rect.bottomRight() - QPoint(0, selected ? 1 : 0));
    const QRect field = rect.adjusted(1, 1, -1, selected ? 0 : -1);
    painter.fillRect(field, TabColor(index));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(field.adjusted(kTextInset - 1, kTextInset - 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     tabText(index));
}
