#pragma once

#include "tools/metersim/Fault.h"
#include "tools/metersim/MeterSimulator.h"
#include "tools/metersim/StationSpec.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace metersim {

class MeterSimulator;

// What the metersim program is told to play, from its command line and
// its config file. Both use the same options: "--station 5:QZ2E" on the
// command line is the line "station 5:QZ2E" in the file.
struct SimConfig {
    struct Tcp {
        quint16 port = 0;
        QList<int> stations;   // empty: all
    };
    struct StationFault {
        int station = 0;
        Fault fault;
    };

    uint64_t seed = 1;
    std::vector<StationSpec> stations;
    bool pty = false;
    QString ptyLink;
    std::vector<Tcp> tcp;
    std::vector<StationFault> faults;
    bool logFrames = false;
    WireTiming wire;

    // One option and its value; flags ("pty", "log") take an empty value.
    bool apply(QStringView option, QStringView value, QString* error);
    // Lines "OPTION [VALUE]"; blank lines and lines starting with "#" are skipped.
    bool loadFile(const QString& path, QString* error);
    // Sets up stations, faults and endpoints; describes each endpoint in endpoints.
    bool start(MeterSimulator& simulator, QStringList* endpoints, QString* error) const;

    // "1,2,5-9"
    static std::optional<QList<int>> parseStationList(QStringView text);
};

} // namespace metersim
