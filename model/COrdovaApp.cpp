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
    FailQueuedDoneReads(*this);
    m_settingQueue.Clear();
    m_deviceLogQueue.Clear();
    m_readoutNextRecord = 0;
    m_readoutLastRecord = 0;
}

bool IsPollingRunning(const COrdovaApp& app)
{
    auto lock = app.LockModel();
    return app.m_monitoring || app.m_groupMonitoring || app.m_logging || app.m_readoutBusy;
}

bool AreLinksNeeded(const COrdovaApp& app)
{
    auto lock = app.LockModel();
    const bool settingAwaited = app.m_awaitingAnswer && app.m_requestKind == RequestKind::Setting;
    return IsPollingRunning(app) || !app.m_settingQueue.IsEmpty() || settingAwaited;
}
