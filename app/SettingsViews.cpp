/*
 * Registers the factories of the two settings views and, through RegisterProjectFileCommands(),
 * the File menu commands. Both views share one kind of context, whose callback puts a view's notes
 * into the main frame's status bar.
 */
#include "app/SettingsViews.h"

#include "app/CMainFrame.h"
#include "app/ProjectFileCommands.h"
#include "model/FrameExtensions.h"
#include "settings/CFrmSetTermView.h"
#include "settings/CFrmSetValueView.h"

#include <QPointer>
#include <QStatusBar>

namespace {

// How long a note of a settings view stays in the status bar.
constexpr int kStatusNoteMs = 10000;

SetTermViewContext ContextOf(IMainFrame& frame, COrdovaApp& app)
{
    CMainFrame& mainFrame = MainFrameOf(frame);
    // A QPointer turns null when the status bar is destroyed, so a note sent while the frame is
    // being torn down is dropped.
    QPointer<QStatusBar> statusBar = mainFrame.statusBar();
    const auto showStatus = [statusBar](const QString& text) {
        if (statusBar)
            statusBar->showMessage(text, kStatusNoteMs);
    };
    return SetTermViewContext{app, &mainFrame.ViewRegistry(), showStatus};
}

} // namespace

void RegisterSettingsViews(COrdovaApp& app)
{
    RegisterViewFactory(ViewKind::SetTerm, [&app](IMainFrame& frame) -> QWidget* {
        return new CFrmSetTermView(ContextOf(frame, app));
    });
    RegisterViewFactory(ViewKind::SetValue, [&app](IMainFrame& frame) -> QWidget* {
        return new CFrmSetValueView(ContextOf(frame, app));
    });
    RegisterProjectFileCommands(app);
}
