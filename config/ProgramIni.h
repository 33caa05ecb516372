#pragma once

#include <QString>

class COrdovaApp;

// What CommSetting.ini and Terminal.ini have in common: they live in the
// working folder, texts are read through a buffer of kIniTextBuffer
// characters (a value comes back with at most its first 49), and numbered
// keys are the word and the number without leading zeros (TYPE7, IPGroup12).

inline constexpr int kIniTextBuffer = 50;

// The file in the working folder, in the spelling it exists under.
QString ProgramIniPath(const COrdovaApp& app, const char* fileName);

QString NumberedKey(const char* word, int number);
