#pragma once

class QMdiSubWindow;

// Shows and raises a child frame of an MDI area and makes it the active one,
// restoring it when it was minimised.
void ActivateSubWindow(QMdiSubWindow* frame);
