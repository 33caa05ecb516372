#pragma once

#include "model/StationTable.h"

#include <QString>

#include <array>
#include <cstdint>

// The graph settings of one terminal (a station or a QZ5P expansion unit),
// with the core keys of the station that the graph side reads alongside.
struct GraphTermSetting {
    int m_save = 0;              // [GRAPH TERMINAL] SKNOn: saved in a batch export
    QString m_sheetName;         // SKNONAMEn: sheet-name pattern
    std::uint8_t m_lineType = 0; // LINETYPEn: LineType
    int m_demandWatch = 0;       // TDEMANDn
    double m_demandLimit = 0;    // TDEMANDVALn, kW
    int m_pfWatch = 0;           // TPOWERn
    double m_pfLimit = 0;        // TPOWERVALn, 0..1
    QString m_comment;           // [TERMINAL] COMMENTn (read only here)
    int m_connected = 0;         // [CONN] KNOn, stations 1..99 only (read only here)
    int m_type = 0;              // [TERMINAL] TYPEn, StationType (read only here)
    int m_group = -1;            // [TERMINAL] GROUPn, 0..15 or -1 (read only here)
};

// The graph settings of every terminal, by terminal index (station + 100 x unit).
using GraphTerminals = std::array<GraphTermSetting, StationTable::kRecords>;
