/*
 * Turns a dialog's check button into a station button by watching it with an event filter. A right
 * press on the enabled button opens the type menu, whose choice goes through OnTypeCommand into
 * m_type or m_comment, then repaints the button and emits changed. The button is held weakly,
 * because its dialog may destroy it first, so the state lives in the members and can be read
 * without it.
 */
#include "config/CChkSTNo.h"

#include "config/CInpCommentDlg.h"
#include "config/StationTypeColors.h"
#include "config/StationTypeStyles.h"
#include "platform/MenuResources.h"
#include "platform/MsgBoxTypes.h"

#include <QAbstractButton>
#include <QMenu>
#include <QMouseEvent>
#include <memory>

CChkSTNo::~CChkSTNo()
{
    if (m_button)
        m_button->removeEventFilter(this);
}

// Lets go of the former button first, both filter and connections, or its clicks would still write
// m_ticked from the new one.
void CChkSTNo::Attach(QAbstractButton* button)
{
    if (m_button) {
        m_button->removeEventFilter(this);
        disconnect(m_button, nullptr, this, nullptr);
    }
    m_button = button;
    if (!button)
        return;
    button->installEventFilter(this);
    m_ticked = button->isChecked() ? 1 : 0;
    // clicked comes from the user and not from setChecked, which is why SetTicked writes m_ticked
    // itself.
    connect(button, &QAbstractButton::clicked, this, [this] { m_ticked = m_button->isChecked() ? 1 : 0; });
    UpdateColor();
}

void CChkSTNo::SetTicked(bool ticked)
{
    m_ticked = ticked ? 1 : 0;
    if (m_button)
        m_button->setChecked(ticked);
}

void CChkSTNo::SetComment(const QString& comment)
{
    m_comment = comment;
    UpdateFont();
}

void CChkSTNo::UpdateTypeLabel()
{
    m_typeLabel = StationTypeLabel(m_type);
    UpdateColor();
}

void CChkSTNo::UpdateFont()
{
    if (!m_button)
        return;
    QFont font = m_button->font();
    // A station that cannot be picked is not singled out by its comment.
    font.setWeight(m_comment.isEmpty() || !m_button->isEnabled() ? QFont::Normal : QFont::Bold);
    m_font = font;
    m_button->setFont(m_font);
}

QString CChkSTNo::ToolTipText() const
{
    return StationToolTip(m_typeLabel, m_comment);
}

void CChkSTNo::UpdateColor()
{
    PaintStationType(m_button, m_type);
}

bool CChkSTNo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_button)
        return QObject::eventFilter(watched, event);
    // The weight depends on the enabled state as well as the comment, so it is worked out again
    // here.
    if (event->type() == QEvent::EnabledChange)
        UpdateFont();
    // A disabled button takes no mouse input, so its type and comment stay
    // as they are: the member picker disables the stations of other groups.
    if (!m_button->isEnabled())
        return false;
    // A right click can also raise a context menu event; consuming it keeps a parent from opening
    // a menu of its own.
    if (event->type() == QEvent::ContextMenu)
        return true;
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::RightButton)
        return false;
    if (m_typeMenu != 0)
        OnRButtonDown(mouse->globalPosition().toPoint());
    return true;
}

void CChkSTNo::OnRButtonDown(const QPoint& globalPos)
{
    const std::unique_ptr<QMenu> menu(LoadMenu(kStationTypeMenu));
    QMenu* popup = menu && !menu->actions().isEmpty() ? menu->actions().first()->menu() : nullptr;
    if (!popup)
        return;
    for (QAction* action : popup->actions()) {
        const StationTypeStyle* style = FindStationTypeCommand(CommandId(action));
        if (style)
            SetCommandChecked(action, style->type == m_type);
    }
    // The button may go with its dialog while the menu is open.
    const QPointer<CChkSTNo> self(this);
    // exec runs a nested event loop and returns null when the menu is closed without a choice. The
    // chosen action belongs to the menu, which lives until this method ends.
    const QAction* chosen = popup->exec(globalPos);
    if (self && chosen)
        OnTypeCommand(CommandId(chosen));
}

void CChkSTNo::OnTypeCommand(int commandId)
{
    if (commandId == kStationCommentCommand) {
        CInpCommentDlg dialog(m_button ? m_button->window() : nullptr);
        dialog.m_station = m_station;
        dialog.m_comment = m_comment;
        if (dialog.DoModal() == IDOK)
            SetComment(dialog.m_comment);
    } else if (const StationTypeStyle* style = FindStationTypeCommand(commandId)) {
        m_type = style->type;
        UpdateTypeLabel();
    }
    UpdateColor();
    emit changed();
}
