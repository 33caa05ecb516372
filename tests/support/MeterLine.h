#pragma once

#include "comm/CChannelLinks.h"
#include "comm/CPollingEngine.h"
#include "comm/CPollingThread.h"
#include "comm/CViewRegistry.h"
#include "model/COrdovaApp.h"
#include "platform/CCommChannel.h"
#include "tools/metersim/MeterSimulator.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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

// Meters behind the meter simulator, with the program's side of the line:
// the model, the channels, the polling engine and its thread, as the views
// meet them. The links are configured; the views open them.
class MeterLine
{
public:
    // seed: of the simulated loads.
    explicit MeterLine(std::uint64_t seed = 1);
    ~MeterLine();
    MeterLine(const MeterLine&) = delete;
    MeterLine& operator=(const MeterLine&) = delete;

    void AddMeter(int station, metersim::Model model, const QByteArray& units = {}, int group = -1);
    // Every meter on one pseudo-terminal, on one TCP converter, or each
    // group's meters behind a converter of their own (group g named "G<g+1>").
    void UsePty();
    void UseTcp();
    void UseGroupConverters(int groups);
    // From now on the station answers every request this late.
    void MakeLate(int station, int delayMs);
    void Start();
    void Stop();

    // Nothing queued for the settings and nothing in flight.
    bool Idle() const;
    // Until the views have what the passes so far handed over: a pass hands
    // its notices over before the next one starts.
    void Settle();

    StationRecord Record(int station, int unit = 0) const;
    // The frames the meters received for a station, without block check,
    // and the links they came in on.
    std::vector<std::string> Frames(int station) const;
    std::vector<std::string> LinksOf(int station) const;
    // Frames the meters received for a station that hold the text.
    int FrameCount(int station, std::string_view text) const;
    // A register as the meter holds it, -1 outside its space.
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
