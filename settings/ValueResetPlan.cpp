/*
 * Works out which reads and writes a button of the value reset view queues, and the integer each
 * write carries. The public Plan functions choose rows and stations by setting mode and apply mode
 * and feed them to a Planner, which asks ItemRequest for each request and collects the steps in
 * sending order. ItemRequest in turn takes the value from the edit text through RequestValue.
 * Station data is read under the model lock and copied out. Nothing is sent here: the result is a
 * list of steps.
 */
#include "settings/ValueResetPlan.h"

#include "model/COrdovaApp.h"
#include "model/GroupLinks.h"
#include "model/SettingItem.h"
#include "settings/SetTermFormState.h"

#include <algorithm>
#include <limits>

namespace ValueReset {
namespace {

constexpr int kLastDigits = 9;
constexpr int kUnits = StationRecord::kUnits;
constexpr int kEdit0 = 1804;
constexpr int kCh0Edit = 2292;
constexpr int kCh1Edit = 2298;

// An optional minus sign and the digits after it; 0 for a text that starts
// otherwise. Saturates instead of overflowing.
int DecimalInteger(const QString& text)
{
    // The scan stops at the first character that is no digit, a decimal point included, so "12.5"
    // gives 12. Callers that want the decimals as part of the integer remove the point first.
    QStringView rest = QStringView(text).trimmed();
    const bool negative = rest.startsWith(u'-');
    if (negative)
        rest = rest.mid(1);
    qint64 value = 0;
    for (const QChar c : rest) {
        if (c < u'0' || c > u'9')
            break;
        // The 64-bit value has room for one more digit beyond the int maximum, so the cap can be
        // applied after the multiplication without overflow.
        value = std::min<qint64>(value * 10 + (c.unicode() - u'0'), std::numeric_limits<int>::max());
    }
    return static_cast<int>(negative ? -value : value);
}

QString WithoutPoint(QString text)
{
    return text.remove(u'.');
}

// The energies of meters with a wider counter: a bare trailing point gets a
// zero, and the counter takes the last nine digits.
int WideEnergy(QString text)
{
    if (text.endsWith(u'.'))
        text += u'0';
    // "1234567.89" has nine digits and goes out as 123456789; "12345678.90" has ten and loses its
    // first, leaving 234567890. Nine digits fit an int, so the cap in DecimalInteger is not
    // reached.
    return DecimalInteger(WithoutPoint(text).right(kLastDigits));
}

bool IsQZ6COrQZ6D(int type)
{
    return type == StationType::QZ6C || type == StationType::QZ6CPulse || type == StationType::QZ6D;
}

// The edit whose text a row sends; row 7 by the station's model.
int EditOfRow(int index, int stationType)
{
    if (index == 7)
        return stationType == StationType::QZ2E ? kQZ2ECountEdit : kRowTable[7].edit;
    return index >= 0 && index < kRows ? kRowTable[index].edit : 0;
}

bool RowHasText(const Form& form, int index)
{
    if (index == kWiringIndex)
        return true;
    // Both count edits must be filled, because one press can reach QZ2E stations, which take 1812,
    // and other models, which take 1811.
    if (index == 7)
        return !form.Text(kRowTable[7].edit).isEmpty() && !form.Text(kQZ2ECountEdit).isEmpty();
    return index >= 0 && index < kRows && !form.Text(kRowTable[index].edit).isEmpty();
}

int TypeOf(const COrdovaApp& app, int station)
{
    // Guards the table lookup: a number that is no station is handled as a QZ6C, which has no
    // units to choose from.
    if (!StationTable::IsStation(station))
        return StationType::QZ6C;
    const auto lock = app.LockModel();
    return app.m_stationTable.Record(station, 0).type;
}

// A copy of what planning needs from a station record, so that the records need not stay locked
// while the steps are built.
struct Target {
    int station;
    int type;
};

// Registered stations 1..99 (or those with a group), in ascending order.
std::vector<Target> Stations(const COrdovaApp& app, bool (*take)(const StationRecord&, int), int group = -1)
{
    std::vector<Target> targets;
    const auto lock = app.LockModel();
    for (int station = StationTable::kFirstStation; station <= StationTable::kLastStation; ++station) {
        const StationRecord& record = app.m_stationTable.Record(station, 0);
        if (take(record, group))
            targets.push_back({station, record.type});
    }
    return targets;
}

bool IsRegistered(const StationRecord& record, int) { return record.registered; }
// A negative group number matches nothing. Without that test it would pick up stations whose own
// group number is the same negative value, that is, stations with no group.
bool IsInGroup(const StationRecord& record, int group) { return group >= 0 && record.group == group; }
bool HasGroup(const StationRecord& record, int) { return record.group >= 0 && record.group < COrdovaApp::kGroupCount; }

// Collects the steps of one button press in the order they are added. It keeps references to the
// application and the form, so both must outlive it, and Take empties it.
class Planner
{
public:
    Planner(const COrdovaApp& app, const Form& form) : m_app(app), m_form(form) {}

    void Add(int index, int station, bool read, int unit, bool waitForRoom = false)
    {
        // An unknown index or, in setting mode, a row with an empty edit yields no request and is
        // left out without stopping the rest of the plan.
        if (const std::optional<SettingRequest> request = ItemRequest(m_app, m_form, index, station, read, unit)) {
            TransferStep step = TransferStep::Queue(*request, waitForRoom);
            step.index = index;
            m_steps.push_back(std::move(step));
        }
    }
    // A QZ5P gets one write per unit, any other station one for the unit in hand.
    void AddWrites(int index, const Target& target)
    {
        if (target.type != StationType::QZ5P) {
            Add(index, target.station, false, -1, true);
            return;
        }
        for (int unit = 0; unit < kUnits; ++unit)
            Add(index, target.station, false, unit, true);
    }
    std::vector<TransferStep> Take() { return std::move(m_steps); }

private:
    const COrdovaApp& m_app;
    const Form& m_form;
    std::vector<TransferStep> m_steps;
};

std::vector<Target> GroupMembers(const COrdovaApp& app, const Form& form)
{
    return Stations(app, IsInGroup, FindGroupByName(app, form.selectorText));
}

void PlanAllStationsItem(Planner& plan, const COrdovaApp& app, int index)
{
    // These rows go out as one request addressed to all stations at once; the other rows get
    // separate writes per registered station, and rows 8 to 10 are limited to QZ5P stations.
    if (index >= 4 && index <= 6) {
        plan.Add(index, SettingRequest::kAllStations, false, -1, true);
        return;
    }
    for (const Target& target : Stations(app, IsRegistered))
        if (index < 8 || target.type == StationType::QZ5P)
            plan.AddWrites(index, target);
}

void PlanAllStationsAll(Planner& plan, const COrdovaApp& app)
{
    // The network type is copied in its own block so that this lock is released before Stations
    // takes the lock again.
    int netType = 0;
    {
        const auto lock = app.LockModel();
        netType = app.m_netType;
    }
    const bool serial = netType == NetworkType::Rs232c;
    // Off the serial line a single grouped station is enough to narrow the transfer to grouped
    // stations. On the serial line groups are ignored and the registered stations are taken.
    const std::vector<Target> targets =
        !serial && IsAnyStationGrouped(app) ? Stations(app, HasGroup) : Stations(app, IsRegistered);
    for (int index = 0; index < kRows; ++index) {
        // Rows 6 and 7 carry the same item code, 58. Row 7 picks its edit by station model, so it
        // covers every model and row 6 would only send the item again.
        if (index == 6)
            continue;
        for (const Target& target : targets) {
            // On the serial line the hour rows get one write per station, for a QZ5P just the
            // selected unit, and without the wait-for-room flag that AddWrites sets.
            if (serial && (index == 4 || index == 5))
                plan.Add(index, target.station, false, -1);
            else
                plan.AddWrites(index, target);
        }
    }
}

// The rows that a one-station transfer-all reads back, by the model.
std::vector<int> ReadRows(const Form& form, int type)
{
    if (type == StationType::QZ6D || type == StationType::QZ9H)
        return {0};
    std::vector<int> rows;
    for (int index = 0; index <= 8; ++index)
        if (type != StationType::QZ5P || form.enabledEdits.contains(kEdit0 + index))
            rows.push_back(index);
    // The pulse count edits lie outside the run of ids tested above, so their rows are checked one
    // by one.
    if (type == StationType::QZ5P && form.enabledEdits.contains(kCh0Edit))
        rows.push_back(9);
    if (type == StationType::QZ5P && form.enabledEdits.contains(kCh1Edit))
        rows.push_back(10);
    return rows;
}

}  // namespace

int CodeOfIndex(int index)
{
    if (index == kWiringIndex)
        return SettingItem::Phase_wire_system;
    return index >= 0 && index < kRows ? kRowTable[index].code : -1;
}

int RequestValue(const Form& form, int index, int stationType)
{
    const QString text = form.Text(EditOfRow(index, stationType));
    switch (index) {
    case 0:
    case 1:
    // Removing the point scales the value by its decimals: a QZ6D's "123.4" is sent as 1234,
    // another model's "123.45" as 12345.
    case 2: return IsQZ6COrQZ6D(stationType) ? DecimalInteger(WithoutPoint(text)) : WideEnergy(text);
    case 3: {
        const qsizetype point = text.indexOf(u'.');
        // A single decimal is padded so that the unit stays a hundredth: "123.4" becomes 12340, in
        // line with "123.45", which becomes 12345.
        if (point >= 0 && text.size() - point - 1 == 1)
            return DecimalInteger((WithoutPoint(text) + u'0').right(kLastDigits));
        return DecimalInteger(WithoutPoint(text));
    }
    case 4:
    case 5:
    case 6: return DecimalInteger(WithoutPoint(text));
    case 8: return WideEnergy(text);
    default: return DecimalInteger(text);
    }
}

std::optional<SettingRequest> ItemRequest(const COrdovaApp& app, const Form& form, int index, int station, bool read,
                                          int unit)
{
    const int code = CodeOfIndex(index);
    // The text matters only in setting mode. There an empty edit also drops the read, so a
    // one-station press on an empty row queues neither the write nor the read after it.
    if (code < 0 || (form.settingMode && !RowHasText(form, index)))
        return std::nullopt;
    SettingRequest request;
    request.station = station;
    request.item = code;
    // The all-stations number has no record to look up, so a type without units stands in and the
    // unit becomes 0 unless the caller names one.
    const int type = station == SettingRequest::kAllStations ? StationType::QZ6C : TypeOf(app, station);
    if (read) {
        // Only a QZ5P has units; the selector may still name one of the last QZ5P shown.
        request.unit = type == StationType::QZ5P ? form.unit : 0;
        request.read = true;
        request.value = SettingRequest::kReadValue;
        return request;
    }
    request.read = false;
    // A unit given by the caller wins, as in the per-unit writes to a QZ5P; -1 falls back to the
    // selected unit for a QZ5P and to 0 for other models.
    request.unit = unit >= 0 ? unit : (type == StationType::QZ5P ? form.unit : 0);
    request.value = RequestValue(form, index, type);
    return request;
}

std::vector<TransferStep> PlanItemTransfer(const COrdovaApp& app, const Form& form, int index)
{
    Planner plan(app, form);
    if (!form.settingMode) {
        plan.Add(index, form.station, true, -1);
        return plan.Take();
    }
    switch (form.applyMode) {
    case ApplyMode::AllStations: PlanAllStationsItem(plan, app, index); break;
    case ApplyMode::Group:
        for (const Target& target : GroupMembers(app, form))
            plan.AddWrites(index, target);
        break;
    default:
        plan.Add(index, form.station, false, -1);
        // Queued after the write, so that the value read is the one the station holds once the
        // write is done.
        plan.Add(index, form.station, true, -1);
        break;
    }
    return plan.Take();
}

std::vector<TransferStep> PlanTransferAll(const COrdovaApp& app, const Form& form)
{
    Planner plan(app, form);
    const int type = TypeOf(app, form.station);
    if (form.settingMode) {
        switch (form.applyMode) {
        case ApplyMode::AllStations: PlanAllStationsAll(plan, app); break;
        case ApplyMode::Group:
            // The row is the outer loop: one item goes to the whole group before the next item
            // starts. The group is looked up again for each row, and a name without members leaves
            // the plan empty.
            for (int index = 0; index < kRows; ++index)
                if (index != 6)
                    for (const Target& target : GroupMembers(app, form))
                        plan.AddWrites(index, target);
            break;
        default:
            for (int index = 0; index < kRows; ++index)
                if (type != StationType::QZ6D || index == 0)
                    plan.Add(index, form.station, false, -1);
            break;
        }
    }
    // Runs with or without setting mode. In setting mode the reads follow all the writes;
    // otherwise they are the whole plan, and a group or all-stations form then yields no steps.
    if (form.applyMode == ApplyMode::OneStation)
        for (const int index : ReadRows(form, type))
            plan.Add(index, form.station, true, -1);
    return plan.Take();
}

std::vector<TransferStep> PlanWiringRead(const COrdovaApp& app, const Form& form)
{
    Planner plan(app, form);
    // RowHasText accepts this index without an edit, so the read is queued in setting mode too,
    // even when the value edits are empty.
    plan.Add(kWiringIndex, form.station, true, -1);
    return plan.Take();
}

}  // namespace ValueReset
