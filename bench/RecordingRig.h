#pragma once

#include "comm/CPollingEngine.h"
#include "comm/CViewRegistry.h"
#include "comm/CommLinks.h"
#include "model/COrdovaApp.h"
#include "platform/CCommChannel.h"
#include "recorder/CFrmLogView.h"
#include "recorder/CLogRecorder.h"
#include "recorder/LogViewContext.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

// The real recorder writing its logs and rows into a folder of the run, and
// the real logging view (offscreen) that starts logging and shows the
// records of its station, as the program runs them while logging. Needs a
// QApplication; the view's notices are handled on the thread that runs its
// events.
class RecordingRig
{
public:
    static constexpr int kLogViewWidth = 900;
    static constexpr int kLogViewHeight = 600;

    explicit RecordingRig(COrdovaApp& app) : m_recorder(PrepareWorkFolder(app), &m_registry)
    {
        m_recorder.OpenLogDatabase();
    }
    // Before the engine goes: the view unregisters and stops logging.
    void UnregisterLogView() { m_logView.reset(); }

    // Feeds the engine's records through the given writer (the rig's recorder or
    // a bench's wrapper of it), opens the logging view on the shown station
    // and lets it start logging every second, as a view resumed from the
    // view state does.
    void LogEverySecond(COrdovaApp& app, CPollingEngine& engine, IRecordWriter& writer, int shownStation = 1)
    {
        engine.SetRecorder(&writer);
        engine.SetViews(&m_registry);
        {
            const auto lock = app.LockModel();
            app.m_vsLog = ViewStateRecord{};
            app.m_vsLog.stNo = shownStation;
            app.m_vsLog.cycleUnit = 0;  // seconds
            app.m_vsLog.logCycle = 0;   // 1 s
            app.m_vsLog.exec = 1;
            app.m_resumeViews = true;
        }
        LogViewContext context(app);
        context.registry = &m_registry;
        context.recorder = &m_recorder;
        m_logView = std::make_unique<CFrmLogView>(context);
        m_logView->resize(kLogViewWidth, kLogViewHeight);
        m_logView->show();
        m_logView->OnInitialUpdate();
        if (!m_logView->IsLogging())
            std::fprintf(stderr, "the logging view did not start logging\n");
    }

    CViewRegistry& Registry() { return m_registry; }
    CLogRecorder& Recorder() { return m_recorder; }
    CFrmLogView* LogView() { return m_logView.get(); }

private:

    COrdovaApp& PrepareWorkFolder(COrdovaApp& app)
    {
        app.m_workFolder = m_work.filePath(QStringLiteral("work"));
        QDir().mkpath(app.m_workFolder);
        return app;
    }

    QTemporaryDir m_work;
    CViewRegistry m_registry;
    CLogRecorder m_recorder;
    std::unique_ptr<CFrmLogView> m_logView;
};

// The rig's recorder, with each record it is handed shown to Note on the
// way, for a bench that counts or times them.
class RecorderTap : public IRecordWriter
{
public:
    explicit RecorderTap(CLogRecorder& recorder) : m_recorder(recorder) {}

    void WriteLogRecord(const LogRecordSnapshot& record) final
    {
        m_recorder.WriteLogRecord(record);
        Note(record);
    }
    void WaitForRoom() final { m_recorder.WaitForRoom(); }
    bool AutoSaveTick() final { return m_recorder.AutoSaveTick(); }

protected:
    virtual void Note(const LogRecordSnapshot& record) = 0;

private:
    CLogRecorder& m_recorder;
};

// Opens the meters' line as link 0, each of its time-outs that of the given
// seconds as the program sets them; false, said on stderr, when it does not
// open.
inline bool OpenMeterLine(COrdovaApp& app, ChannelSettings line, int timeoutSec)
{
    line.connectTimeoutMs = line.sendTimeoutMs = line.receiveTimeoutMs = LinkTimeoutMs(timeoutSec);
    line.readTimeoutMs = line.writeTimeoutMs = LinkTimeoutMs(timeoutSec);
    app.m_channels[0]->Configure(line);
    int failure = 0;
    OpenCommLinks(app, [&](int error) { failure = error; });
    if (failure != 0)
        std::fprintf(stderr, "the link does not open (%d)\n", failure);
    return failure == 0;
}
