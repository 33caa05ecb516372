#include "app/CChildFrame.h"

#include "app/AppIcon.h"

CChildFrame::CChildFrame(QWidget* parent)
    : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    // The program's own icon in the frame's corner, not the toolkit's.
    setWindowIcon(AppIcon());
}

CChildFrame::~CChildFrame()
{
    emit frameDestroying(this);
}
