#include "app/SettingsViews.h"

#include "app/CMainFrame.h"
#include "model/FrameExtensions.h"
#include "settings/CFrmSetTermView.h"

#include <QPointer>
#include <QStatusBar>

namespace {

// How long a note of a settings view stays in the status bar.
constexpr int kStatusNoteMs = 10000;

} // namespace

void RegisterSettingsViews(COrdovaApp& app)
{
    RegisterViewFactory(ViewKind::SetTerm, [&app](IMainFrame& base) -> QWidget* {
        auto& frame = dynamic_cast<CMainFrame&>(base);
        QPointer<QStatusBar> statusBar = frame.statusBar();
        const auto showStatus = [statusBar](const QString& text) {
            if (statusBar)
                statusBar->showMessage(text, kStatusNoteMs);
        };
        return new CFrmSetTermView(SetTermViewContext{app, &frame.ViewRegistry(), showStatus});
    });
}
