#include "recorder/LogLinks.h"

#include "comm/CommLinks.h"
#include "comm/FailedLinks.h"
#include "model/COrdovaApp.h"
#include "model/GroupLinks.h"
#include "model/CodeSpaces.h"
#include "platform/CCommChannel.h"
#include "platform/LocalizedMessageBox.h"
#include "platform/CResources.h"
#include "recorder/FormViewItems.h"

#include <QMetaObject>
#include <QWidget>

namespace {

constexpr int kNoGroupText = 3606;

} // namespace

bool OpenLinksForStation(COrdovaApp& app, int station)
{
    int netType = 0;
    {
        const auto lock = app.LockModel();
        netType = app.m_netType;
    }
    // A link that cannot be opened stops nothing: its stations get error
    // lines, the status bar and the connection-status window name it, and
    // the polling engine tries it again every cycle. No box waits for the
    // user meanwhile, so an unattended start logs every meter it reaches.
    if (NetworkType::IsSerialLine(netType)) {
        OpenSharedLink(app, {});
        return true;
    }
    if (netType != NetworkType::Ethernet)
        return true;
    if (IsStationReachable(app, station) != 1) {
        LocalizedMessageBox(MB_OK | MB_ICONEXCLAMATION, WithTwoDigits(LoadResString(kNoGroupText), station));
        return false;
    }
    OpenCommLinks(app, {});
    return true;
}

int StationLinkError(COrdovaApp& app, int station)
{
    const auto lock = app.LockModel();
    return LinkOpenError(app, LinkOfStation(app, station));
}

void CloseLinksUnlessPolling(COrdovaApp& app)
{
    const auto lock = app.LockModel();
    // A running read-out keeps its link too: closing it would stall the read-out.
    if (app.m_monitoring || app.m_groupMonitoring || app.m_logging || app.m_readoutBusy)
        return;
    const bool serial = NetworkType::IsSerialLine(app.m_netType);
    if (!serial && app.m_netType != NetworkType::Ethernet)
        return;
    // A serial or USB line is channel 0 alone.
    const std::size_t count = serial ? 1 : app.m_channels.size();
    for (std::size_t channel = 0; channel < count; ++channel) {
        if (app.m_channels[channel]->IsOpen())
            app.m_channels[channel]->Close();
    }
}

void CloseLogViewFrame(COrdovaApp& app, QWidget* view)
{
    CloseLinksUnlessPolling(app);
    QWidget* frame = view && view->parentWidget() ? view->parentWidget() : view;
    if (frame)
        QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
}
