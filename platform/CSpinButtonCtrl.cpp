/*
 * Keeps one number in step with a pair of arrow buttons and an optional buddy widget. A click, or
 * an arrow key caught by the event filter, ends in Step, which reads through GetPos, writes
 * through SetPos and then signals. With a QLineEdit as buddy its text takes precedence and m_pos
 * is the fallback; SetPos and SetRange emit nothing themselves.
 */
#include "platform/CSpinButtonCtrl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    for (auto [button, arrow] : {std::pair{m_up, Qt::UpArrow}, std::pair{m_down, Qt::DownArrow}}) {
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void CSpinButtonCtrl::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    // The buddy's text is left as it is; GetPos clamps it when it is next read.
    m_pos = Clamp(m_pos);
}

int CSpinButtonCtrl::Clamp(int pos) const
{
    // std::clamp needs its bounds in order, so a reversed range such as 10..0 is sorted first.
    return std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
}

void CSpinButtonCtrl::SetPos(int pos)
{
    m_pos = Clamp(pos);
    if (auto* edit = qobject_cast<QLineEdit*>(m_buddy.data()))
        edit->setText(QString::number(m_pos));
}

int CSpinButtonCtrl::GetPos() const
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(m_buddy.data())) {
        bool ok = false;
        const int value = edit->text().trimmed().toInt(&ok);
        if (ok)
            return Clamp(value);
    }
    return m_pos;
}

void CSpinButtonCtrl::SetBuddy(QWidget* buddy)
{
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    if (m_buddy)
        m_buddy->installEventFilter(this);
}

void CSpinButtonCtrl::Step(int direction)
{
    // With a range of 10..0 the up button gives -1, so 4 becomes 3, nearer to upper.
    const int toward = m_upper >= m_lower ? direction : -direction;
    const int before = GetPos();
    SetPos(before + toward);
    // At a limit the clamp leaves the position unchanged, and no signal goes out.
    if (m_pos != before)
        emit posChanged(m_pos);
}

bool CSpinButtonCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CSpinButtonCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}
