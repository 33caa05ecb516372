#pragma once

#include <QIcon>

// Icon 128: the program's icon, of the main window, the tray and the About box.
QIcon AppIcon();
