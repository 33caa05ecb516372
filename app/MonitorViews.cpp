#include "app/MonitorViews.h"

#include "app/CMainFrame.h"
#include "app/FrameExtensions.h"
#include "app/ViewStateFile.h"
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
    RegisterViewFactory(ViewKind::Monitor,
                        [&app](CMainFrame& frame) -> QWidget* { return new CVeltraMeterView(ContextOf(frame, app)); });
    RegisterViewFactory(ViewKind::GMonitor,
                        [&app](CMainFrame& frame) -> QWidget* { return new CFrmGMonitorView(ContextOf(frame, app)); });
    RegisterFrameCommand(kConnectionStatusCommand, [&app](CMainFrame& frame) { ShowConnectionStatus(frame, app); });
}

void ShowConnectionStatus(CMainFrame& frame, COrdovaApp& app)
{
    if (QWidget* open = frame.m_pConnMonitorDlg) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    auto* dialog = new CConnMonitorDlg(app, &frame);
    frame.m_pConnMonitorDlg = dialog;
    if (!dialog->Create())
        delete dialog;
}
