/*
 * Registers the two factories that build the logging views. ContextOf() bundles what such a view
 * needs: the frame's registry and recorder, plus callbacks that save the view state, read a tick
 * counter and wake the polling thread.
 */
#include "app/LogViews.h"

#include "app/CMainFrame.h"
#include "app/ViewStateFile.h"
#include "comm/CPollingThread.h"
#include "model/FrameExtensions.h"
#include "recorder/CFrmLog2EView.h"
#include "recorder/CFrmLogView.h"

namespace {

LogViewContext ContextOf(CMainFrame& frame, COrdovaApp& app)
{
    // The callbacks capture the frame and the application by reference, so both must outlive the
    // view that keeps them.
    LogViewContext context(app);
    context.registry = &frame.ViewRegistry();
    context.recorder = frame.Recorder();
    context.saveViewState = [&app] { SaveViewState(app); };
    context.schedulerPasses = [&frame] {
        const auto schedule = static_cast<std::size_t>(CPollingThread::Timer::Schedule);
        return frame.PollingThread().CountersNow().ticks[schedule];
    };
    context.wakeScheduler = [&frame] { frame.PollingThread().Wake(); };
    return context;
}

} // namespace

void RegisterLogViews(COrdovaApp& app)
{
    RegisterViewFactory(ViewKind::Log,
                        [&app](IMainFrame& frame) -> QWidget* {
        return new CFrmLogView(ContextOf(MainFrameOf(frame), app));
    });
    RegisterViewFactory(ViewKind::Log2E,
                        [&app](IMainFrame& frame) -> QWidget* {
        return new CFrmLog2EView(ContextOf(MainFrameOf(frame), app));
    });
}
