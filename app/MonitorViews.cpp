/*
 * Registers factories for the two monitor views and the command that shows the connection-status
 * window. The views get their context by value, with a callback that saves the view state through
 * the captured application.
 */
#include "app/MonitorViews.h"

#include "app/CMainFrame.h"
#include "app/ViewStateFile.h"
#include "model/FrameExtensions.h"
#include "monitor/CConnMonitorDlg.h"
#include "monitor/CFrmGMonitorView.h"
#include "monitor/CVeltraMeterView.h"

namespace {

MonitorViewContext ContextOf(CMainFrame& frame, COrdovaApp& app)
{
    return MonitorViewContext{app, &frame.ViewRegistry(), [&app] { SaveViewState(app); }};
}

} // namespace

void RegisterMonitorViews(COrdovaApp& app)
{
    RegisterViewFactory(ViewKind::Monitor, [&app](IMainFrame& frame) -> QWidget* {
        return new CVeltraMeterView(ContextOf(MainFrameOf(frame), app));
    });
    RegisterViewFactory(ViewKind::GMonitor, [&app](IMainFrame& frame) -> QWidget* {
        return new CFrmGMonitorView(ContextOf(MainFrameOf(frame), app));
    });
    RegisterFrameCommand(kConnectionStatusCommand,
                         [&app](IMainFrame& frame) { ShowConnectionStatus(MainFrameOf(frame), app); });
}

void ShowConnectionStatus(CMainFrame& frame, COrdovaApp& app)
{
    // An open window is reused, so repeating the command never stacks a second one.
    if (QWidget* open = frame.m_pConnMonitorDlg) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    auto* dialog = new CConnMonitorDlg(app, &frame, &frame.ViewRegistry());
    // Set before Create(), so whatever looks at the frame's pointer during creation already finds
    // this dialog.
    frame.m_pConnMonitorDlg = dialog;
    if (!dialog->Create())
        delete dialog;
}
