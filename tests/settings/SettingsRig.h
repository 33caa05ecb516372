#pragma once

#include "comm/CChannelLinks.h"
#include "comm/CPollingEngine.h"
#include "comm/CPollingThread.h"
#include "comm/CViewRegistry.h"
#include "comm/IEngineView.h"
#include "model/COrdovaApp.h"
#include "platform/CCommChannel.h"
#include "settings/CSettingTransfer.h"
#include "settings/ItemTextTable.h"
#include "tools/metersim/MeterSimulator.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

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

// What the engine hands a terminal settings view: the value texts and the
// items it announced.
class ValueSink : public IEngineView
{
public:
    void OnEngineMessage(unsigned message, quintptr wParam) override;
    void StoreItemValue(int unit, int item, const QString& text) override { values.Store(unit, item, text); }

    ItemTextTable values;
    std::vector<int> announced;  // the wParam of every WM_SETTERM_RESULT
};

// Meters behind the meter simulator with the program's side of the line:
// the model, the channels, the polling engine and its thread. The links are
// configured; the settings transfers open them.
class SettingsRig
{
public:
    SettingsRig();
    ~SettingsRig();

    void AddMeter(int station, metersim::Model model, const QByteArray& units = {}, int group = -1);
    // Every meter on one pseudo-terminal, on one TCP converter, or each
    // group's meters behind a converter of its own (group g is "G<g+1>").
    void UsePty();
    void UseTcp();
    void UseGroupConverters(int groups);
    void Start();
    void Stop();

    // Runs a transfer to its end and then until the engine has served the
    // queue and handed everything over.
    CSettingTransfer::Outcome Run(CSettingTransfer& transfer, std::vector<TransferStep> steps);
    bool Idle();
    void Settle();

    // The frames the meters received for a station, without block check.
    std::vector<std::string> Frames(int station) const;
    // The links the frames of a station came in on.
    std::vector<std::string> LinksOf(int station) const;
    std::int32_t W(int station, int reg) const { return sim.readRegister(station, reg).value_or(-1); }

    QTemporaryDir folder;
    metersim::MeterSimulator sim;
    std::unique_ptr<COrdovaApp> appHolder = std::make_unique<COrdovaApp>();
    COrdovaApp& app = *appHolder;
    CChannelLinks links{app};
    CPollingEngine engine{app, links};
    CViewRegistry registry;
    std::unique_ptr<CPollingThread> thread;

private:
    ChannelSettings LinkSettings() const;
};
