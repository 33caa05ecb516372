#pragma once

#include "BenchTiming.h"
#include "RecordingRig.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CCommChannel.h"
#include "tools/metersim/MeterSimulator.h"

#include <QApplication>
#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// The demonstration plant as the benches that run it set it up: the meters
// of demo/metersim.conf behind one TCP converter on loopback, with the
// demonstration's TIMEOUT and RETRY.

struct PlantMeter {
    int station;
    metersim::Model model;
    const char* units;
};
inline constexpr PlantMeter kDemoPlant[] = {
    {1, metersim::Model::QZ6C, ""}, {2, metersim::Model::QZ6D, ""}, {3, metersim::Model::QZ9H, ""},
    {5, metersim::Model::QZ2E, ""}, {6, metersim::Model::QZ3T, ""}, {7, metersim::Model::QZ5P, "BCDE"},
};
// As the demonstration's CommSetting.ini has them.
inline constexpr int kDemoTimeoutSec = 2;
inline constexpr int kDemoRetries = 1;

// The meters in the simulator and registered in the model.
template <class Meters>
void AddPlant(metersim::MeterSimulator& sim, COrdovaApp& app, const Meters& meters)
{
    for (const PlantMeter& meter : meters) {
        metersim::StationSpec spec;
        spec.number = meter.station;
        spec.model = meter.model;
        spec.expansionUnits = meter.units;
        sim.addStation(spec);
        StationRecord& record = app.m_stationTable.Record(meter.station, 0);
        record.registered = true;
        record.type = static_cast<int>(meter.model);
    }
}

// The plant's meters in the simulator and registered in the model.
inline void AddDemoPlant(metersim::MeterSimulator& sim, COrdovaApp& app)
{
    AddPlant(sim, app, kDemoPlant);
}

// The plant's line, a TCP port of the simulator's, opened as link 0 with the
// demonstration's time-out and retries; false, said on stderr, when it does
// not open. line keeps the settings, the port among them.
inline bool OpenDemoPlantLine(metersim::MeterSimulator& sim, COrdovaApp& app, ChannelSettings& line)
{
    app.m_timeoutSec = kDemoTimeoutSec;
    app.m_retryMax = kDemoRetries;
    app.m_netType = line.type = NetworkType::Ethernet;
    line.remoteAddress = "127.0.0.1";
    line.remotePort = sim.listenTcp(0);
    return OpenMeterLine(app, line, kDemoTimeoutSec);
}

// A frame as the line carried it to the meters.
struct WireFrame {
    std::chrono::steady_clock::time_point when;
    int station;
    QByteArray frame;
    bool answered;
};

// Every frame the simulator's meters receive, noted with when it came.
class WireTap
{
public:
    explicit WireTap(metersim::MeterSimulator& sim)
    {
        sim.setFrameObserver([this](const metersim::FrameRecord& f) {
            const std::lock_guard lock(m_mutex);
            m_frames.push_back({std::chrono::steady_clock::now(), f.station, f.frame, !f.answer.isEmpty()});
        });
    }
    std::vector<WireFrame> Frames() const
    {
        const std::lock_guard lock(m_mutex);
        return m_frames;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<WireFrame> m_frames;
};

inline std::vector<WireFrame> FramesBetween(const std::vector<WireFrame>& frames,
                                            std::chrono::steady_clock::time_point from,
                                            std::chrono::steady_clock::time_point to)
{
    std::vector<WireFrame> within;
    std::copy_if(frames.begin(), frames.end(), std::back_inserter(within),
                 [&](const WireFrame& f) { return f.when >= from && f.when < to; });
    return within;
}

// The frame a station's logging poll sends most often while every meter
// answers (the monitor-set frames of the first cycle come only once): one a
// cycle.
inline QByteArray CycleMarker(const std::vector<WireFrame>& frames, int station)
{
    std::map<QByteArray, int> counts;
    for (const WireFrame& f : frames)
        if (f.station == station)
            ++counts[f.frame];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? QByteArray() : most->first;
}

// Serves the user-interface thread (the logging view, the recorder's
// notices) until then.
inline void RunEventsUntil(std::chrono::steady_clock::time_point until)
{
    while (std::chrono::steady_clock::now() < until) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
