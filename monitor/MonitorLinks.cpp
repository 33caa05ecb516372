#include "monitor/MonitorLinks.h"

#include "comm/CommLinks.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CCommChannel.h"

#include <QMetaObject>
#include <QWidget>

namespace {

bool IsAnythingPolling(const COrdovaApp& app)
{
    return app.m_monitoring || app.m_groupMonitoring || app.m_logging;
}

} // namespace

// A link that cannot be opened stops nothing: its stations show as failed,
// the status bar and the connection-status window name it, and the polling
// engine tries it again every cycle. No box waits for the user meanwhile.
void OpenMonitorLinks(COrdovaApp& app)
{
    int netType = 0;
    {
        const auto lock = app.LockModel();
        netType = app.m_netType;
    }
    if (NetworkType::IsSerialLine(netType))
        OpenSharedLink(app, {});
    else if (netType == NetworkType::Ethernet)
        OpenCommLinks(app, {});
}

void CloseLinksWhenIdle(COrdovaApp& app)
{
    const auto lock = app.LockModel();
    if (IsAnythingPolling(app))
        return;
    if (NetworkType::IsSerialLine(app.m_netType)) {
        if (app.m_channels[0]->IsOpen())
            app.m_channels[0]->Close();
    } else if (app.m_netType == NetworkType::Ethernet) {
        for (const auto& channel : app.m_channels)
            if (channel->IsOpen())
                channel->Close();
    }
}

void OnCloseButton(COrdovaApp& app, QWidget* view)
{
    CloseLinksWhenIdle(app);
    // The view goes with its frame; the click that asked for it returns first.
    QWidget* frame = view && view->parentWidget() ? view->parentWidget() : view;
    if (frame)
        QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
}
