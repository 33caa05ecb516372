#include "config/ProgramIni.h"

#include "model/COrdovaApp.h"
#include "platform/WorkFolder.h"

// The folder is looked through without the model's lock, which the polling
// thread would otherwise wait for.
QString ProgramIniPath(const COrdovaApp& app, const char* fileName)
{
    return FindProgramFile(app.WorkFolder(), QString::fromLatin1(fileName));
}

QString NumberedKey(const char* word, int number)
{
    return QString::fromLatin1(word) + QString::number(number);
}
