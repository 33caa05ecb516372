#include "app/CGraphWindowHost.h"

#include "app/CChildFrmDlg.h"
#include "app/MdiFrames.h"
#include "graphs/setup/GraphWindowDrawing.h"
#include "graphs/setup/GraphWindowFactories.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"

#include <QIcon>
#include <QMdiArea>
#include <QRect>
#include <QStatusBar>

void CGraphWindowHost::HostGraphWindows(Place place)
{
    m_place = std::move(place);
}

QWidget* CGraphWindowHost::ShowGraphWindow()
{
    return ShowGraphChild(GraphWindowKind::Database, kGraphWindowTitle, QStringLiteral(":/icons/graph-display.svg"),
                          m_pGraphFrame, m_pGraphDlg);
}

QWidget* CGraphWindowHost::ShowCsvGraphWindow()
{
    return ShowGraphChild(GraphWindowKind::Csv, kCsvGraphWindowTitle, QStringLiteral(":/icons/graph-csv.svg"),
                          m_pCsvGraphFrame, m_pCsvGraphDlg);
}

// The window is made, with its frame filling the work area, when there is
// none; the caller gets it at once (or nullptr when it cannot be made).
QWidget* CGraphWindowHost::ShowGraphChild(GraphWindowKind kind, int titleString, const QString& icon,
                                          QPointer<CChildFrmDlg>& frame, QPointer<QWidget>& dialog)
{
    if (frame && !dialog)
        delete frame.data();
    if (!frame) {
        const GraphWindowFactory* factory = FindGraphWindowFactory(kind);
        QMdiArea* area = m_place.area;
        if (!factory || !area)
            return nullptr;
        auto* child = new CChildFrmDlg;
        QWidget* window = (*factory)(child);
        if (!window) {
            delete child;
            return nullptr;
        }
        child->SetDialog(window);
        child->setWindowIcon(QIcon(icon));
        // Listed in the Window menu while it is in sight, as the views are
        // while they are open: the way back to it from behind them. The
        // area cuts every connection of a window that closes to itself, so
        // the frame's own carries this.
        QObject::connect(child, &CChildFrmDlg::inSightChanged, child,
                         [this, titleString](CChildFrmDlg* changed, bool inSight) {
                             if (inSight && m_place.listed)
                                 m_place.listed(titleString);
                             else if (!inSight && m_place.unlisted)
                                 m_place.unlisted(titleString, changed);
                         });
        area->addSubWindow(child);
        child->setGeometry(QRect(QPoint(0, 0), GraphFrameSize()));
        frame = child;
        dialog = window;
    }
    // In the language of the moment, until the window names its graphs.
    SetWindowTitleString(frame, titleString);
    ActivateSubWindow(frame);
    return dialog;
}

void CGraphWindowHost::DrawGraphWindowAhead() const
{
    if (m_pGraphDlg || !m_place.area)
        return;
    DrawGraphWindowOnce(GraphWindowKind::Database, GraphFrameSize());
}

QSize CGraphWindowHost::GraphFrameSize() const
{
    return m_place.area->size() - QSize(kGraphFrameMargin, kGraphFrameMargin);
}

void CGraphWindowHost::CloseGraphWindows()
{
    delete m_pGraphFrame.data();
    delete m_pCsvGraphFrame.data();
}

void CGraphWindowHost::ShowStatusNote(const QString& text)
{
    if (m_place.statusBar)
        m_place.statusBar->showMessage(text, kStatusNoteMs);
}

int CGraphWindowHost::GraphTitleOf(const QMdiSubWindow* frame) const
{
    if (frame && frame == m_pGraphFrame.data())
        return kGraphWindowTitle;
    if (frame && frame == m_pCsvGraphFrame.data())
        return kCsvGraphWindowTitle;
    return 0;
}

QMdiSubWindow* CGraphWindowHost::GraphFrameOf(int titleString) const
{
    if (titleString == kGraphWindowTitle)
        return m_pGraphFrame.data();
    if (titleString == kCsvGraphWindowTitle)
        return m_pCsvGraphFrame.data();
    return nullptr;
}
