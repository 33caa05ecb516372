#include "app/CStatusPane.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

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
    update();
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
    return {m_width, fontMetrics().height()};
}

QSize CStatusPane::minimumSizeHint() const
{
    return {0, fontMetrics().height()};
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

void CStatusPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), static_cast<int>(m_alignment), ShownText());
}
