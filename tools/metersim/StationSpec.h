#pragma once

#include "tools/metersim/Model.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace metersim {

inline constexpr int kFirstStation = 1;
inline constexpr int kLastStation = 99;
inline constexpr int kDefaultLogRecords = 300;

// One simulated meter.
struct StationSpec {
    int number = 0;
    Model model = Model::QZ6C;
    QByteArray expansionUnits;            // QZ5P: kinds of units 1.., such as "BCDE"
    int logRecords = kDefaultLogRecords;  // QZ2E: records in the log memory at start
    int modelCode = 0;                    // answer to "#RT"; 0 = the model's own

    // "NUMBER:MODEL[:UNITS][:log=N][:code=NNNN]", e.g. "7:QZ5P:BCDE" or "5:QZ2E:log=2160".
    static std::optional<StationSpec> parse(QStringView text, QString* error);
    bool isValid(QString* error) const;
};

} // namespace metersim
