/*
 * Answers two separate questions about the start arguments: whether they hold any text at all, and
 * whether one of them is a flag that rules out the splash window.
 */
#include "app/CommandLine.h"

#include <array>

namespace {
constexpr std::array<const char*, 2> kNoSplashFlags{"Embedding", "Automation"};
}

bool ResumeRequested(const QStringList& arguments)
{
    return !arguments.join(QLatin1Char(' ')).trimmed().isEmpty();
}

bool SplashAllowed(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (!argument.startsWith(QLatin1Char('-')) && !argument.startsWith(QLatin1Char('/')))
            continue;
        // Drops one character only, so "--Embedding" leaves "-Embedding" and does not match.
        const QString flag = argument.mid(1);
        for (const char* noSplash : kNoSplashFlags) {
            if (flag.compare(QLatin1String(noSplash), Qt::CaseInsensitive) == 0)
                return false;
        }
    }
    return true;
}
