#pragma once

#include <QString>

// The texts that the station and group dialogs write into Terminal.ini:
// station comments and group names. The file is 8-bit text in the system's
// code page, and its texts have always been read back through a buffer of
// 50 bytes, so a text longer than that would come back cut after a restart,
// and a character the code page lacks would come back as "?". The dialogs
// therefore take no more than reads back whole, and refuse what the code
// page cannot hold.

inline constexpr int kTerminalIniTextBytes = 49;

// True when the file's code page holds every character of the text.
bool TerminalIniHolds(const QString& text);

// The message that refuses such a text, naming it and the code page.
QString UnwritableTextMessage(const QString& text);
