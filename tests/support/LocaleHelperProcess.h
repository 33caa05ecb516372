#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// Runs this test program again in a process of its own whose locale is
// named by LANG alone (a process reads its locale once), running only the
// tests that filter names, with the variables given added. Returns what the
// process printed.
inline QByteArray RunHelperUnderLocale(const char* locale, const char* filter,
                                       const QHash<QString, QString>& variables = {})
{
    constexpr int kHelperWaitMs = 120000;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LC_NUMERIC", "LANGUAGE"})
        env.remove(QLatin1String(variable));
    env.insert(QStringLiteral("LANG"), QLatin1String(locale));
    for (auto it = variables.begin(); it != variables.end(); ++it)
        env.insert(it.key(), it.value());
    QProcess helper;
    helper.setProcessEnvironment(env);
    helper.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QLatin1String(filter)});
    if (!helper.waitForFinished(kHelperWaitMs))
        helper.kill();
    return helper.readAllStandardOutput();
}
