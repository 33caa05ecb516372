#pragma once

#include "comm/CChannelLinks.h"
#include "comm/CPollingEngine.h"
#include "comm/CPollingThread.h"
#include "comm/CViewRegistry.h"
#include "model/COrdovaApp.h"
#include "platform/CCommChannel.h"
#include "monitor/MonitorViewContext.h"
#include "tools/metersim/MeterSimulator.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <string_view>

class CVeltrameter1;

// Serves the event loop until the condition holds; false once the limit
// passed without it. The limit only ends a test that went wrong.
template <class Condition>
bool SpinUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The text a panel's control shows, read back from the control.
QString PanelValue(const CVeltrameter1& panel);

// Makes the front panels of the dialog templates from the control library
// for as long as it lives.
class ControlFactoryScope
{
public:
    ControlFactoryScope();
    ~ControlFactoryScope();
};

// Meters behind the meter simulator, with the program's polling engine and
// its thread, as the views meet them.
class MeterRig
{
public:
    MeterRig();
    ~MeterRig();

    void AddMeter(int station, metersim::Model model, const QByteArray& units = {}, int group = -1);
    // The link settings; the views open the links when they start.
    void UseTcp();
    void UsePty();
    void Start();
    void Stop();

    MonitorViewContext Context() { return MonitorViewContext{app, &registry, {}}; }
    StationRecord Record(int station, int unit = 0) const;
    // Link settings with the time-outs of the answer time-out.
    ChannelSettings LinkSettings() const;
    // Frames the meters received for a station that hold the text.
    int FrameCount(int station, std::string_view text) const;

    QTemporaryDir folder;
    metersim::MeterSimulator sim;
    std::unique_ptr<COrdovaApp> appHolder = std::make_unique<COrdovaApp>();
    COrdovaApp& app = *appHolder;
    CChannelLinks links{app};
    CPollingEngine engine{app, links};
    CViewRegistry registry;
    std::unique_ptr<CPollingThread> thread;
    ControlFactoryScope factory;
};
