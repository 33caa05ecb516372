#include "graphs/plot/CSaveProgress.h"

#include "platform/CResources.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace {

constexpr int kSaving = 21003;  // 保存しています...

} // namespace

CSaveProgress::CSaveProgress(QWidget* owner)
    : m_window(LoadResString(kSaving), QString(), 0, 1, owner)
{
    m_window.setWindowModality(Qt::WindowModal);
    m_window.setMinimumDuration(0);
    m_window.setValue(0);
    // The window would show from the event loop, which the save does not
    // return to before it is done: it is shown and painted now.
    m_window.show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

CSaveProgress::~CSaveProgress()
{
    Done();
}

void CSaveProgress::Done()
{
    if (m_done)
        return;
    m_done = true;
    m_window.setValue(1);
    QGuiApplication::restoreOverrideCursor();
}
