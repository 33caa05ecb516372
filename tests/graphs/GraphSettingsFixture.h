#pragma once

#include "graphs/data/CGraphConfig.h"
#include "model/COrdovaApp.h"
#include "platform/TempFolder.h"

#include <QDateTime>
#include <QDir>

#include <memory>

// A working folder "work" inside a temporary folder (so that the default
// report folder "../Graph Data" stays inside it too), a model and a graph
// settings store on it with a fixed clock.
struct GraphSettingsFixture
{
    explicit GraphSettingsFixture(const QByteArray& terminalIni = QByteArray())
    {
        QDir().mkpath(workFolder());
        if (!terminalIni.isNull())
            folder.write(QStringLiteral("work/Terminal.ini"), terminalIni);
        app.m_workFolder = workFolder();
        config = std::make_unique<CGraphConfig>(app, [this] { return now; });
        // ctest runs the series tests with whole-day reads and once more
        // reading every slot with queries of its own.
        if (qEnvironmentVariable("ORDOVA_GRAPH_READS") == QLatin1String("per-slot"))
            config->SetWholeDayReads(false);
    }

    QString workFolder() const { return folder.file(QStringLiteral("work")); }
    QByteArray terminalIni() const { return TempFolder::read(folder.file(QStringLiteral("work/Terminal.ini"))); }
    GraphTermSetting& terminal(int n) { return config->m_terminals[static_cast<size_t>(n)]; }
    GraphGroupSetting& group(int g) { return config->m_groups[static_cast<size_t>(g - 1)]; }

    TempFolder folder;
    COrdovaApp app;
    QDateTime now{QDate(2024, 5, 1), QTime(9, 30, 0)};
    std::unique_ptr<CGraphConfig> config;
};
