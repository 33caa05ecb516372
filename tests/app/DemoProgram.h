#pragma once

#include "ScopedUserFolders.h"

#include "app/CMainFrame.h"
#include "app/ProgramParts.h"
#include "graphs/setup/GraphWindowFactories.h"
#include "model/COrdovaApp.h"
#include "model/FrameExtensions.h"
#include "platform/DialogResources.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// The whole program as it starts over the demonstration's stations (one of
// each model, in two groups): a working folder of its own that holds the
// demonstration's settings, every part registered as the program registers
// them, and a main frame made on them in the language asked for. A test
// starts it from its SetUp (under ASSERT_NO_FATAL_FAILURE) and ends it from
// its TearDown.
struct DemoProgram
{
    void StartDemoProgram(int language = 0)
    {
        ClearProgramParts();
        QDir(m_root.path()).mkpath(QStringLiteral("work"));
        m_app.m_workFolder = QDir(m_root.path()).filePath(QStringLiteral("work"));
        for (const char* file : {"Terminal.ini", "CommSetting.ini"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(ORDOVA_DEMO_FOLDER "/") + QLatin1String(file),
                                    QDir(m_app.m_workFolder).filePath(QLatin1String(file))));
        RegisterProgramParts(m_app);
        // The frame applies the application's language when it is made.
        m_app.m_language = language;
        m_frame = std::make_unique<CMainFrame>(m_app);
        ASSERT_TRUE(m_frame->LoadFrame());
    }

    void EndDemoProgram()
    {
        m_frame.reset();
        ClearProgramParts();
    }

    static void ClearProgramParts()
    {
        ClearFrameExtensions();
        ClearGraphWindowFactories();
        ClearCustomControlFactories();
    }

    ScopedUserFolders m_folders;
    QTemporaryDir m_root;
    COrdovaApp m_app;
    std::unique_ptr<CMainFrame> m_frame;
};
