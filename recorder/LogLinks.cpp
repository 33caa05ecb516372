#include "recorder/LogLinks.h"

#include "comm/CommLinks.h"
#include "comm/FailedLinks.h"
#include "model/COrdovaApp.h"
#include "model/GroupLinks.h"
#include "model/CodeSpaces.h"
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
    return LinkFailure(app, LinkOfStation(app, station));
}

void CloseLogViewFrame(COrdovaApp& app, QWidget* view)
{
    StopCommunication(app);
    QWidget* frame = view && view->parentWidget() ? view->parentWidget() : view;
    if (frame)
        QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
}
