/*
 * Joins a widget to the polling engine: show, key, focus and language events become calls of the
 * hooks that derived views override, and engine messages are filtered by number. The last report
 * given to the registry is kept, so that a new title can be sent with its other fields unchanged.
 */
#include "comm/CEngineFedView.h"

#include "platform/CResources.h"
#include "platform/DialogResources.h"

#include <QKeyEvent>

CEngineFedView::CEngineFedView(ViewRole role, CViewRegistry* registry, unsigned updateMessage, QWidget* parent)
    : QWidget(parent), m_updateMessage(updateMessage), m_registration(role, registry, *this)
{
}

CEngineFedView::~CEngineFedView() = default;

void CEngineFedView::OnEngineMessage(unsigned message, quintptr wParam)
{
    // A view made with 0 takes no message at all, not even one numbered 0.
    if (m_updateMessage != 0 && message == m_updateMessage)
        OnEngineUpdate(wParam);
}

void CEngineFedView::RegisterView(ViewReport report)
{
    // The copy is kept before the move empties report; Retitle compares with it and builds on it.
    m_report = report;
    m_registration.Register(std::move(report));
}

void CEngineFedView::RegisterView()
{
    RegisterView(ViewReport{windowTitle(), 0, 0});
}

void CEngineFedView::UpdateViewReport(ViewReport report)
{
    m_report = report;
    m_registration.UpdateReport(std::move(report));
}

void CEngineFedView::UnregisterView()
{
    m_registration.Unregister();
}

void CEngineFedView::FollowLanguage(int titleString)
{
    m_titleString = titleString;
    Retitle();
}

void CEngineFedView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The title is renewed first, so OnLanguageChange already finds the new one.
        if (m_titleString != 0)
            Retitle();
        OnLanguageChange();
    }
    QWidget::changeEvent(event);
}

void CEngineFedView::Retitle()
{
    const QString title = LoadResString(m_titleString);
    // A string that cannot be loaded leaves the old title standing.
    if (title.isEmpty())
        return;
    if (title != windowTitle())
        setWindowTitle(title);
    // The template's caption may have followed the language already: the
    // registry hears of the title all the same.
    if (title == m_report.windowText)
        return;
    ViewReport report = m_report;
    report.windowText = title;
    UpdateViewReport(std::move(report));
}

void CEngineFedView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // OnInitialUpdate must set m_initialized itself, or the next show lays the view out again.
    if (!m_initialized)
        OnInitialUpdate();
}

void CEngineFedView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Accepting the key keeps it from going on to the parent widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CEngineFedView::eventFilter(QObject* watched, QEvent* event)
{
    const int id = GetDlgCtrlID(qobject_cast<QWidget*>(watched));
    if (event->type() == QEvent::FocusIn)
        OnValueSetFocus(id);
    else if (event->type() == QEvent::FocusOut)
        OnValueKillFocus(id);
    return QWidget::eventFilter(watched, event);
}
