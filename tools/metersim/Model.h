#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace metersim {

// The meter models, numbered as the program numbers its station types.
enum class Model {
    QZ6C = 0,       // power measurement
    QZ6CPulse = 1,  // the same meter set to pulse (count) measurement
    QZ6D = 2,
    QZ9H = 3,
    QZ2E = 4,
    QZ3T = 5,
    QZ5P = 6,
};

inline constexpr int kModelCount = 7;
inline constexpr int kMaxUnits = 8;          // a QZ5P main unit and up to seven expansion units
inline constexpr char kPowerUnit = 'B';
inline constexpr char kAnalogUnit = 'C';
inline constexpr char kPulseInputUnit = 'D';
inline constexpr char kPulseOutputUnit = 'E';

// Name used on the command line and in the config file ("QZ6C", "QZ6C-P", ...).
QString modelName(Model model);
// Accepts the names of modelName (any case) and the type numbers 0..6.
std::optional<Model> parseModel(QStringView text);
// The four decimal digits a meter answers to "#RT".
int defaultModelCode(Model model);

// Units 'B' and 'E' measure power like a main unit.
bool measuresPower(char unitKind);
bool isUnitKind(char unitKind);
// Expansion unit kinds are "B", "C", "D", "E"; at most seven.
bool validUnitKinds(QByteArrayView kinds);

} // namespace metersim
