#pragma once

#include "comm/CPollingEngine.h"
#include "comm/CViewRegistry.h"
#include "comm/CommLinks.h"
#include "comm/IEngineView.h"
#include "model/COrdovaApp.h"
#include "platform/CCommChannel.h"
#include "recorder/CLogRecorder.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

// The real recorder writing its logs and rows into a folder of the run, with
// a logging view registered, as the program runs it while logging.
class RecordingRig
{
public:
    explicit RecordingRig(COrdovaApp& app) : m_recorder(PrepareWorkFolder(app), &m_registry)
    {
        m_registry.Register(ViewRole::Log, &m_logView, ViewReport{{}, 1, 0});
        m_recorder.OpenLogDatabase();
    }
    // Before the engine goes: no record may reach a view that is gone.
    void UnregisterLogView() { m_registry.Unregister(ViewRole::Log, &m_logView); }

    // Feeds the engine's records through the given writer (the rig's recorder or
    // a bench's wrapper of it) and starts logging every second.
    void LogEverySecond(COrdovaApp& app, CPollingEngine& engine, IRecordWriter& writer)
    {
        engine.SetRecorder(&writer);
        engine.SetViews(&m_registry);
        const auto lock = app.LockModel();
        app.m_logging = true;
        app.m_logViewOpen = true;
        app.m_logInterval = 1;
    }

    CViewRegistry& Registry() { return m_registry; }
    CLogRecorder& Recorder() { return m_recorder; }

private:
    // The logging view as the engine sees it: registered, told of every record.
    class LogViewStandIn : public IEngineView
    {
    public:
        void OnEngineMessage(unsigned, quintptr) override {}
    };

    COrdovaApp& PrepareWorkFolder(COrdovaApp& app)
    {
        app.m_workFolder = m_work.filePath(QStringLiteral("work"));
        QDir().mkpath(app.m_workFolder);
        return app;
    }

    QTemporaryDir m_work;
    CViewRegistry m_registry;
    LogViewStandIn m_logView;
    CLogRecorder m_recorder;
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
