#pragma once

#include <QString>

// The text cut to at most maxLength UTF-16 units, as a buffer of that many
// characters would hold it; a cut never keeps half of a surrogate pair.
// Nothing for a maxLength below 1.
QString CutText(const QString& text, qsizetype maxLength);
