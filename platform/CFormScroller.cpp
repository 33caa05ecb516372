/*
 * Scrolls a form by moving its child widgets with the values of two scroll bars that are children
 * of the same form. Form events lead to UpdateExtent, which measures the shown controls, decides
 * which bars are needed and sets their ranges. A changed bar value, whether from the user, a new
 * range or EnsureVisible, ends in ScrollTo, which moves the children by the difference from
 * m_scrolled. That member must match where the controls stand, because Extent uses it to work back
 * to their unscrolled places.
 */
#include "platform/CFormScroller.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

namespace {

// Room below and right of the lowest and rightmost control.
constexpr int kMargin = 8;
constexpr int kLineStep = 20;

// How far the controls must move so that the span [low, high] lies inside
// [first, last]; a span longer than that shows its start.
int ShiftInto(int low, int high, int first, int last)
{
    // With [0, 99] visible, a span [90, 130] gives 130 - 99 = 31. A span [50, 200] first gives
    // 101, which would push its start to -51, so the shift becomes 50. A span [-20, 10] gives -20.
    int shift = high > last ? high - last : 0;
    if (low - shift < first)
        shift = low - first;
    return shift;
}

}  // namespace

CFormScroller::CFormScroller(QWidget* form)
    : QObject(form),
      m_form(form),
      m_horizontal(new QScrollBar(Qt::Horizontal, form)),
      m_vertical(new QScrollBar(Qt::Vertical, form))
{
    // The form owns the bars and this object as its children. The explicit hide keeps the bars
    // from appearing with the form before UpdateExtent asks for them.
    for (QScrollBar* bar : {m_horizontal, m_vertical}) {
        bar->hide();
        bar->setSingleStep(kLineStep);
        connect(bar, &QScrollBar::valueChanged, this, [this] { ScrollTo(); });
    }
    form->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
}

QRect CFormScroller::VisibleArea() const
{
    // isHidden tells whether a bar was asked for, even while the form itself is not on screen yet;
    // isVisible would be false then.
    const int width = m_form->width() - (m_vertical->isHidden() ? 0 : m_vertical->sizeHint().width());
    const int height = m_form->height() - (m_horizontal->isHidden() ? 0 : m_horizontal->sizeHint().height());
    return QRect(0, 0, std::max(width, 0), std::max(height, 0));
}

// What the shown controls cover at scroll position 0.
QRect CFormScroller::Extent() const
{
    QRect covered;
    for (QObject* child : m_form->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget == m_horizontal || widget == m_vertical || widget->isWindow() || widget->isHidden())
            continue;
        // A control now stands at its original place minus m_scrolled, so adding it back makes the
        // extent independent of the scroll position.
        covered |= widget->geometry().translated(m_scrolled);
    }
    if (covered.isNull())
        return {};
    return QRect(QPoint(0, 0), covered.bottomRight() + QPoint(kMargin, kMargin));
}

void CFormScroller::UpdateExtent()
{
    const QSize content = Extent().size();
    const QSize form = m_form->size();
    const int barWidth = m_vertical->sizeHint().width();
    const int barHeight = m_horizontal->sizeHint().height();
    // Each bar takes room that the other direction may then miss.
    bool horizontal = content.width() > form.width();
    bool vertical = content.height() > form.height() - (horizontal ? barHeight : 0);
    // Tested again because the vertical bar takes width. With a 200 x 100 form, 195 x 150 content
    // and bars 16 thick, 195 fits in 200 but not in 184, so both bars show. The vertical test
    // needs no repeat: this one can newly turn true only when the vertical bar is already needed.
    horizontal = content.width() > form.width() - (vertical ? barWidth : 0);
    const QSize area(form.width() - (vertical ? barWidth : 0), form.height() - (horizontal ? barHeight : 0));
    m_horizontal->setVisible(horizontal);
    m_vertical->setVisible(vertical);
    // A shrinking range pulls the bar's value down with it, and the controls follow through
    // ScrollTo. A hidden bar gets range 0, which brings its direction back to the start.
    m_horizontal->setRange(0, horizontal ? content.width() - area.width() : 0);
    m_vertical->setRange(0, vertical ? content.height() - area.height() : 0);
    m_horizontal->setPageStep(std::max(area.width(), 1));
    m_vertical->setPageStep(std::max(area.height(), 1));
    PlaceBars();
    ScrollTo();
}

void CFormScroller::EnsureVisible(const QWidget* control)
{
    // The geometry is in the parent's coordinates, so it can be compared with the visible area
    // only for a direct child of the form.
    if (!control || control->parentWidget() != m_form)
        return;
    const QRect area = VisibleArea();
    const QRect place = control->geometry();
    m_horizontal->setValue(m_horizontal->value() + ShiftInto(place.left(), place.right(), area.left(), area.right()));
    m_vertical->setValue(m_vertical->value() + ShiftInto(place.top(), place.bottom(), area.top(), area.bottom()));
}

bool CFormScroller::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_form)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutRequest:  // a control was shown or hidden
        UpdateExtent();
        break;
    case QEvent::Wheel:
        // The wheel turns the vertical bar if it is shown, else the horizontal one; with neither,
        // the event goes on to the form.
        if (QScrollBar* bar = m_vertical->isHidden() ? m_horizontal : m_vertical; !bar->isHidden()) {
            QCoreApplication::sendEvent(bar, event);
            return true;
        }
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

// The controls move by what the bars moved since they were last placed.
void CFormScroller::ScrollTo()
{
    const QPoint target(m_horizontal->value(), m_vertical->value());
    const QPoint delta = m_scrolled - target;
    if (delta.isNull())
        return;
    m_scrolled = target;
    // This moves the form's children, the bars included, so PlaceBars must put those back. Going
    // from 0 to 30 moves the children by -30.
    m_form->scroll(delta.x(), delta.y());
    PlaceBars();
}

// The bars stand at the form's edges, above the controls.
void CFormScroller::PlaceBars()
{
    // A hidden bar takes no room in VisibleArea and so gets zero thickness here. With both shown,
    // the corner between them stays free.
    const QRect area = VisibleArea();
    m_vertical->setGeometry(area.right() + 1, 0, m_form->width() - area.width(), area.height());
    m_horizontal->setGeometry(0, area.bottom() + 1, area.width(), m_form->height() - area.height());
    m_vertical->raise();
    m_horizontal->raise();
}

void CFormScroller::OnFocusChanged(QWidget* now)
{
    // The signal comes for the whole application, and now is null when no widget has the focus.
    if (now && now->parentWidget() == m_form && m_form->isVisible())
        EnsureVisible(now);
}
