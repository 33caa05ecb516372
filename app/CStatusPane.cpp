#include "app/CStatusPane.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QtMath>

#include <algorithm>

CStatusPane::CStatusPane(int width, QWidget* parent) : QWidget(parent), m_width(width)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void CStatusPane::SetText(const QString& text, Qt::Alignment alignment)
{
    if (text == m_text && alignment == m_alignment)
        return;
    m_text = text;
    m_alignment = alignment;
    MeasureText();
    update();
}

void CStatusPane::SetAskedWidth(int width)
{
    if (width == m_width)
        return;
    m_width = width;
    updateGeometry();
}

void CStatusPane::SetGivesWayFirst(bool first)
{
    m_givesWayFirst = first;
    updateGeometry();
}

// Whole pixels round the letters' width up: the ellipsis comes whenever
// the text is a fraction of a pixel wider than its room.
void CStatusPane::MeasureText()
{
    const int width = m_text.isEmpty() ? 0 : qCeil(QFontMetricsF(font()).horizontalAdvance(m_text)) + 1;
    if (width == m_textWidth)
        return;
    m_textWidth = width;
    updateGeometry();
}

QString CStatusPane::ShownText() const
{
    return fontMetrics().elidedText(m_text, Qt::ElideRight, contentsRect().width());
}

QString CStatusPane::Tip() const
{
    return ShownText() == m_text ? QString() : m_text;
}

QSize CStatusPane::sizeHint() const
{
    return {std::max(m_width, m_textWidth), fontMetrics().height()};
}

// The layout keeps every pane as wide as its text while the bar has room
// for all of them; with less, it takes from the pane that gives way first,
// then from the widest, and the texts are cut.
QSize CStatusPane::minimumSizeHint() const
{
    return {m_givesWayFirst ? 0 : m_textWidth, fontMetrics().height()};
}

bool CStatusPane::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const QString tip = Tip();
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
    return true;
}

void CStatusPane::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        MeasureText();
}

void CStatusPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), static_cast<int>(m_alignment), ShownText());
}
