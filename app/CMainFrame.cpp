#include "app/CMainFrame.h"

#include "platform/CResources.h"

namespace {
constexpr QSize kInitialSize(1024, 768);
}

CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(LoadResString(kAppTitleString));
    resize(kInitialSize);
}
