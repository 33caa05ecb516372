/*
 * Moves the station table and the group names between the model and the ini file. The readers
 * share one profile and lock the model for one record at a time, so the lock is free between
 * records. A station's type has to be loaded before its status, because the status reader decides
 * by the type whether there are unit keys. Each writer opens a profile of its own, fills in its
 * keys under a single lock and returns the result of the save.
 */
#include "config/TerminalIni.h"

#include "config/ProgramIni.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CLocaleNumber.h"
#include "platform/CPrivateProfile.h"

namespace {

const QString kTerminal = QStringLiteral("TERMINAL");
const QString kConn = QStringLiteral("CONN");
const QString kTermStat = QStringLiteral("TERM_STAT");
const QString kGroup = QStringLiteral("GROUP");

// The readers start at record 0, whereas the writers run from kFirstStation to kLastStation.
constexpr int kLastRecordRead = 99;
constexpr int kFirstExpansionUnit = 1;
// A station stores its group counted from 0, so the highest number is one below the count.
constexpr int kLastGroup = COrdovaApp::kGroupCount - 1;
constexpr int kPrescaleChannels = 2;
constexpr QChar kItemSeparator = u',';

int GroupRule(int group)
{
    // With 16 groups, 15 is kept and 16 becomes kNoGroup, so that a number from the file cannot
    // point past the groups.
    return group >= StationRecord::kNoGroup && group <= kLastGroup ? group : StationRecord::kNoGroup;
}

// A text value as read through the buffer; empty when the key is missing.
QString ReadText(const CPrivateProfile& file, const QString& section, const QString& key)
{
    return file.GetString(section, key, QString(), kIniTextBuffer);
}

// The items of a comma-separated value, empty ones skipped.
QStringList Items(const CPrivateProfile& file, const QString& key)
{
    // Skipping empty parts drops the one behind the closing comma of UnitKindsText. An empty item
    // in the middle closes up as well: "1,,3" gives the two items 1 and 3.
    return ReadText(file, kTermStat, key).split(kItemSeparator, Qt::SkipEmptyParts);
}

QString UnitKindsText(const StationRecord& station)
{
    // Every kind is followed by a comma, the last one included: 1 and 2 become "1,2,".
    QString text;
    for (int kind : station.unitKind)
        text += FormatDecimal(kind) + kItemSeparator;
    return text;
}

QString PrescalesText(const StationRecord& unit)
{
    return FormatFixed(unit.channelScale[0]) + kItemSeparator + FormatFixed(unit.channelScale[1]);
}

// Writes with fill under the model's lock, then saves the file at once.
template <class Fill>
bool WriteTerminalIni(const COrdovaApp& app, Fill fill)
{
    CPrivateProfile file(TerminalIniPath(app));
    {
        auto lock = app.LockModel();
        fill(file);
    }
    // The lock ended with the block above, so the model is not held while the file is written.
    return file.Save();
}

} // namespace

QString TerminalIniPath(const COrdovaApp& app)
{
    return ProgramIniPath(app, kTerminalIniFileName);
}

void LoadStationConnection(COrdovaApp& app, const CPrivateProfile& file, int index)
{
    auto lock = app.LockModel();
    // A missing key reads as 0 and leaves the station unregistered; any other number than 0
    // registers it.
    app.m_stationTable[index].registered = file.GetInt(kConn, NumberedKey("KNO", index), 0) != 0;
}

void LoadStationTerminal(COrdovaApp& app, const CPrivateProfile& file, int index)
{
    auto lock = app.LockModel();
    StationRecord& station = app.m_stationTable[index];
    station.type = StationType::Normalized(file.GetInt(kTerminal, NumberedKey("TYPE", index), StationType::QZ6C));
    station.group = GroupRule(file.GetInt(kTerminal, NumberedKey("GROUP", index), StationRecord::kNoGroup));
    station.comment = ReadText(file, kTerminal, NumberedKey("COMMENT", index));
}

void LoadStationStatus(COrdovaApp& app, const CPrivateProfile& file, int index)
{
    auto lock = app.LockModel();
    StationRecord& station = app.m_stationTable[index];
    station.pulseScale = ParseLeadingDouble(ReadText(file, kTermStat, NumberedKey("PSCL", index)));
    station.syst = file.GetInt(kTermStat, NumberedKey("SYST", index), 0);
    // For the other types the unit records keep what they hold.
    if (station.type != StationType::QZ5P)
        return;

    for (int u = kFirstExpansionUnit; u <= StationTable::kLastUnit; ++u) {
        // A unit has a record of its own in the same table, and that record's index also numbers
        // its keys.
        const int unitIndex = StationTable::IndexOf(index, u);
        app.m_stationTable[unitIndex].syst = file.GetInt(kTermStat, NumberedKey("SYST", unitIndex), 0);
    }
    // Kinds beyond the last item keep what they were.
    const QStringList kinds = Items(file, NumberedKey("UNIT_TYPE", index));
    // The second bound keeps a list with too many items from writing past unitKind.
    for (int u = 0; u < kinds.size() && u < StationRecord::kUnits; ++u)
        station.unitKind[static_cast<size_t>(u)] = ParseLeadingInt(kinds[u]);
    for (int u = kFirstExpansionUnit; u <= StationTable::kLastUnit; ++u) {
        const int unitIndex = StationTable::IndexOf(index, u);
        const QStringList scales = Items(file, NumberedKey("PSCL_UNIT", unitIndex));
        // A list with one item sets the first channel and leaves the second as it was; items after
        // the second are ignored.
        for (int ch = 0; ch < scales.size() && ch < kPrescaleChannels; ++ch)
            app.m_stationTable[unitIndex].channelScale[static_cast<size_t>(ch)] = ParseLeadingDouble(scales[ch]);
    }
}

void LoadGroupNames(COrdovaApp& app, const CPrivateProfile& file)
{
    auto lock = app.LockModel();
    // The keys count from 1 and the array from 0: NAME1 belongs to m_groups[0].
    for (int g = 1; g <= COrdovaApp::kGroupCount; ++g)
        app.m_groups[static_cast<size_t>(g - 1)].name = ReadText(file, kGroup, NumberedKey("NAME", g));
}

void LoadStationTable(COrdovaApp& app)
{
    const CPrivateProfile file(TerminalIniPath(app));
    for (int index = 0; index <= kLastRecordRead; ++index) {
        LoadStationConnection(app, file, index);
        LoadStationTerminal(app, file, index);
        LoadStationStatus(app, file, index);
    }
    LoadGroupNames(app, file);
}

// The GROUP keys of the same section are not written here but by SaveStationGroups.
bool SaveTerminalTypes(const COrdovaApp& app)
{
    return WriteTerminalIni(app, [&](CPrivateProfile& file) {
        for (int n = StationTable::kFirstStation; n <= StationTable::kLastStation; ++n) {
            const StationRecord& station = app.m_stationTable[n];
            file.WriteString(kTerminal, NumberedKey("TYPE", n), FormatDecimal(station.type));
            file.WriteString(kTerminal, NumberedKey("COMMENT", n), station.comment);
        }
    });
}

bool SaveTerminalStatus(const COrdovaApp& app)
{
    return WriteTerminalIni(app, [&](CPrivateProfile& file) {
        for (int n = StationTable::kFirstStation; n <= StationTable::kLastStation; ++n) {
            const StationRecord& station = app.m_stationTable[n];
            file.WriteString(kTermStat, NumberedKey("PSCL", n), FormatFixed(station.pulseScale));
            file.WriteString(kTermStat, NumberedKey("SYST", n), FormatDecimal(station.syst));
            // Nothing here removes unit keys that an earlier QZ5P left under this number; they
            // stay in the file, and the reader passes over them because it tests the type too.
            if (station.type != StationType::QZ5P)
                continue;
            for (int u = kFirstExpansionUnit; u <= StationTable::kLastUnit; ++u) {
                const int unitIndex = StationTable::IndexOf(n, u);
                file.WriteString(kTermStat, NumberedKey("SYST", unitIndex),
                                 FormatDecimal(app.m_stationTable[unitIndex].syst));
            }
            // This list is keyed by the station and holds all its units, while the prescales below
            // have one key per unit.
            file.WriteString(kTermStat, NumberedKey("UNIT_TYPE", n), UnitKindsText(station));
            for (int u = kFirstExpansionUnit; u <= StationTable::kLastUnit; ++u) {
                const int unitIndex = StationTable::IndexOf(n, u);
                file.WriteString(kTermStat, NumberedKey("PSCL_UNIT", unitIndex),
                                 PrescalesText(app.m_stationTable[unitIndex]));
            }
        }
    });
}

bool SaveConnections(const COrdovaApp& app)
{
    return WriteTerminalIni(app, [&](CPrivateProfile& file) {
        for (int n = StationTable::kFirstStation; n <= StationTable::kLastStation; ++n)
            file.WriteString(kConn, NumberedKey("KNO", n), FormatDecimal(app.m_stationTable[n].registered ? 1 : 0));
    });
}

bool SaveStationGroups(const COrdovaApp& app)
{
    // Group numbers and group names go into the same profile, so a single save carries both.
    return WriteTerminalIni(app, [&](CPrivateProfile& file) {
        for (int n = StationTable::kFirstStation; n <= StationTable::kLastStation; ++n)
            file.WriteString(kTerminal, NumberedKey("GROUP", n), FormatDecimal(app.m_stationTable[n].group));
        for (int g = 1; g <= COrdovaApp::kGroupCount; ++g)
            file.WriteString(kGroup, NumberedKey("NAME", g), app.m_groups[static_cast<size_t>(g - 1)].name);
    });
}
