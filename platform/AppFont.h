#pragma once

#include <QFont>

// The application font: message boxes and the windows built from dialog
// templates use it. Until start-up sets it, it is the application's default
// font.
QFont AppFont();
void SetAppFont(const QFont& font);
