#pragma once

#include <QFont>
#include <QString>

// The application font: its face and size as the dialogs were designed with.
inline constexpr double kAppFontPointSize = 9.0;

QString GetAppFontName();

// Makes the font of pointSize (9.0 when not above 0) and face (the
// application face when empty), at whole tenths of a point; false for no font.
bool CreateAppFont(QFont* font, double pointSize, const QString& face);
