/*
 * Brings an MDI child frame forward: shown or restored first, then activated, then raised; null is
 * ignored.
 */
#include "app/MdiFrames.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void ActivateSubWindow(QMdiSubWindow* frame)
{
    if (!frame)
        return;
    if (frame->isMinimized())
        frame->showNormal();
    else
        frame->show();
    if (QMdiArea* area = frame->mdiArea())
        area->setActiveSubWindow(frame);
    frame->raise();
}
