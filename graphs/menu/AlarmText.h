#pragma once

#include <QString>

// The text of an alarm window in the current language: "局番05 デマンド警報発生",
// "局番12(M) 力率警報発生" for a QZ5P, "局番12(3) デマンド警報発生" for its unit 3,
// "グループ03 デマンド警報発生". stationType is the StationType that the station
// table gives the station (only a QZ5P changes the text).
QString AlarmText(int kind, int number, bool isGroup, int stationType);
