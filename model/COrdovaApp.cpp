/*
 * Fills the channel table, resets the request queues and decides whether work still needs the
 * links; the public queries take the model's lock, then share helpers that expect it held.
 */
#include "model/COrdovaApp.h"

#include "model/CodeSpaces.h"
#include "model/SettingRequests.h"
#include "platform/CCommChannel.h"

COrdovaApp::COrdovaApp()
{
    for (auto& channel : m_channels)
        channel = std::make_unique<CCommChannel>();
}

COrdovaApp::~COrdovaApp() = default;

void COrdovaApp::ClearRequestQueues()
{
    // Runs before the clear, while the waited-for reads are still queued.
    FailQueuedDoneReads(*this);
    m_settingQueue.Clear();
    m_deviceLogQueue.Clear();
    m_readoutNextRecord = 0;
    m_readoutLastRecord = 0;
}

namespace {

bool PollingRuns(const COrdovaApp& app)
{
    return app.m_monitoring || app.m_groupMonitoring || app.m_logging || app.m_readoutBusy;
}

}  // namespace

bool IsPollingRunning(const COrdovaApp& app)
{
    auto lock = app.LockModel();
    return PollingRuns(app);
}

bool AreLinksNeeded(const COrdovaApp& app)
{
    auto lock = app.LockModel();
    return LinksNeededUnderLock(app);
}

bool LinksNeededUnderLock(const COrdovaApp& app)
{
    // The kind matters: a poll step awaiting its answer is not setting work.
    const bool settingAwaited = app.m_awaitingAnswer && app.m_requestKind == RequestKind::Setting;
    return PollingRuns(app) || app.m_settingTransfers > 0 || !app.m_settingQueue.IsEmpty() || settingAwaited;
}
