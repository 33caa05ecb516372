#include "monitor/MonitorLinks.h"

#include "comm/CommLinks.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"

#include <QMetaObject>
#include <QWidget>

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

void OnCloseButton(COrdovaApp& app, QWidget* view)
{
    StopCommunication(app);
    // The view goes with its frame; the click that asked for it returns first.
    QWidget* frame = view && view->parentWidget() ? view->parentWidget() : view;
    if (frame)
        QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
}
