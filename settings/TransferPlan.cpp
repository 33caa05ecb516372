#include "settings/TransferPlan.h"

#include "comm/CommLinks.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/GroupLinks.h"
#include "settings/ItemRequests.h"
#include "settings/ModelItems.h"
#include "settings/SetTermFormState.h"

#include <memory>

namespace {

namespace Id = SetTermId;

constexpr int kLastGeneralIndex = 28;
constexpr int kAllUnits = StationRecord::kUnits;
constexpr int kUnitInHand = -1;

using Steps = std::vector<TransferStep>;
using SharedForm = std::shared_ptr<const SetTermFormState>;

void Append(Steps& steps, Steps more)
{
    steps.insert(steps.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

int TypeOf(const COrdovaApp& app, int station)
{
    if (!StationTable::IsStation(station))
        return StationType::QZ6C;
    const auto lock = app.LockModel();
    return app.m_stationTable.Record(station, 0).type;
}

bool IsQZ5P(const COrdovaApp& app, int station)
{
    return TypeOf(app, station) == StationType::QZ5P;
}

int HighestUnit(const COrdovaApp& app, int station)
{
    if (!StationTable::IsStation(station))
        return StationRecord::kHighestUnitUnknown;
    const auto lock = app.LockModel();
    return app.m_stationTable.Record(station, 0).highestUnit;
}

// Whether a QZ5P transfers the index for the unit. The channel items of the
// analog and pulse input units exist on expansion units only.
bool UnitTakes(const SetTermFormState& form, int index, int unit)
{
    if (Id::IsChannelIndex(index))
        return unit > 0;
    return unit == 0 || form.IsUnitItem(index);
}

// A write goes only for a group that the form shows enabled (a loaded
// project file stands for every group of its model), and only to a meter
// whose model has the item for the unit: what the form holds in a hidden
// or greyed control, or for another model, never reaches a meter.
bool WritesIndex(const SetTermFormState& form, int index, int model, int unit)
{
    const bool shown = form.projectLoaded || form.usableGroups.contains(index);
    return shown && ModelOffersIndex(model, index, unit);
}

// Every QZ5P unit that has the item gets the requests of the other modes
// (a station-wide item once, for the main unit); any other station one set
// for its only unit.
Steps ForEveryUnit(const COrdovaApp& app, const SetTermFormState& form, int index, int station, bool read,
                   bool waitForRoom)
{
    Steps steps;
    if (!IsQZ5P(app, station))
        return IndexSteps(app, form, index, station, read, kUnitInHand, waitForRoom);
    for (int unit = 0; unit < kAllUnits; ++unit)
        if (UnitTakes(form, index, unit))
            Append(steps, IndexSteps(app, form, index, station, read, unit, waitForRoom));
    return steps;
}

// The reads of one unit of a QZ5P after its expansion configuration.
Steps QZ5PUnitReads(const COrdovaApp& app, const SetTermFormState& form, int station, int unit, bool channels)
{
    Steps steps = IndexSteps(app, form, Id::kUnitKindIndex, station, true, unit, true);
    for (int index = 0; index <= kLastGeneralIndex; ++index)
        if (UnitTakes(form, index, unit))
            Append(steps, IndexSteps(app, form, index, station, true, unit, true));
    if (channels)
        for (int index = Id::kFirstAnalogIndex; index <= Id::kLastPulseIndex; ++index)
            Append(steps, IndexSteps(app, form, index, station, true, unit, true));
    return steps;
}

// Reads of the shown groups of a form other than the QZ5P's.
Steps ShownGroupReads(const COrdovaApp& app, const SetTermFormState& form, int station)
{
    Steps steps;
    for (int index = 0; index <= kLastGeneralIndex; ++index)
        if (form.usableGroups.contains(index))
            Append(steps, IndexSteps(app, form, index, station, true, kUnitInHand));
    for (int index = Id::kFirstDemandIndex; index <= Id::kLastDemandIndex; ++index)
        if (form.usableGroups.contains(index))
            Append(steps, IndexSteps(app, form, index, station, true, kUnitInHand));
    return steps;
}

// Reads the expansion configuration, then the steps made for the station's
// highest unit as it then stands.
Steps AfterExpansionRead(const COrdovaApp& app, int station, std::function<Steps(int highest)> make)
{
    Steps steps;
    steps.push_back(TransferStep::AwaitRead(station, SettingItem::Read_expansion_config));
    steps.push_back(TransferStep::Continue([&app, station, make = std::move(make)] {
        return make(HighestUnit(app, station));
    }));
    return steps;
}

// --- Every item, setting mode --------------------------------------------------------------

Steps WritesToTargets(const COrdovaApp& app, const SetTermFormState& form, int firstIndex, int lastIndex)
{
    Steps steps;
    const std::vector<int> targets = TransferTargets(app, form);
    for (int index = firstIndex; index <= lastIndex; ++index)
        for (const int station : targets)
            Append(steps, ForEveryUnit(app, form, index, station, false, true));
    return steps;
}

// A loaded project file: every unit up to the station's highest.
Steps ProjectWrites(const COrdovaApp& app, const SharedForm& form, int station)
{
    return AfterExpansionRead(app, station, [&app, form, station](int highest) {
        Steps steps;
        for (int index = 0; index <= kLastGeneralIndex; ++index)
            for (int unit = 0; unit <= highest; ++unit)
                if (UnitTakes(*form, index, unit))
                    Append(steps, IndexSteps(app, *form, index, station, false, unit, true));
        if (form->tabsShown)
            for (int index = Id::kFirstAnalogIndex; index <= Id::kLastPulseIndex; ++index)
                for (int unit = 1; unit <= highest; ++unit)
                    Append(steps, IndexSteps(app, *form, index, station, false, unit, true));
        return steps;
    });
}

// The groups the form shows enabled, for the unit in hand.
Steps OneStationWrites(const COrdovaApp& app, const SetTermFormState& form, int station)
{
    Steps steps;
    for (int index = 0; index <= kLastGeneralIndex; ++index)
        Append(steps, IndexSteps(app, form, index, station, false, kUnitInHand));
    if (form.tabsShown && IsQZ5P(app, station))
        for (int index = Id::kFirstAnalogIndex; index <= Id::kLastPulseIndex; ++index)
            Append(steps, IndexSteps(app, form, index, station, false, kUnitInHand));
    return steps;
}

Steps DemandWrites(const COrdovaApp& app, const SetTermFormState& form, int station)
{
    Steps steps;
    for (int index = Id::kFirstDemandIndex; index <= Id::kLastDemandIndex; ++index)
        Append(steps, IndexSteps(app, form, index, station, false, kUnitInHand, true));
    return steps;
}

Steps OneStationReadBack(const COrdovaApp& app, const SharedForm& form, int station)
{
    const bool channels = form->selectedUnit > 0;
    if (form->projectLoaded) {
        Steps steps;
        steps.push_back(TransferStep::Continue([&app, form, station, channels] {
            Steps reads;
            for (int unit = 0; unit <= HighestUnit(app, station); ++unit)
                Append(reads, QZ5PUnitReads(app, *form, station, unit, channels && unit > 0));
            return reads;
        }));
        return steps;
    }
    if (!IsQZ5P(app, station))
        return ShownGroupReads(app, *form, station);
    Steps steps = IndexSteps(app, *form, Id::kUnitKindIndex, station, true, kUnitInHand);
    for (int index = 0; index <= kLastGeneralIndex; ++index)
        Append(steps, IndexSteps(app, *form, index, station, true, kUnitInHand));
    if (channels)
        for (int index = Id::kFirstAnalogIndex; index <= Id::kLastPulseIndex; ++index)
            Append(steps, IndexSteps(app, *form, index, station, true, kUnitInHand));
    return steps;
}

Steps SetEveryItem(const COrdovaApp& app, const SharedForm& form)
{
    Steps steps;
    if (!form->OneStation()) {
        Append(steps, WritesToTargets(app, *form, 0, kLastGeneralIndex));
        // The input channels go to the expansion units of each QZ5P.
        if (form->tabsShown)
            Append(steps, WritesToTargets(app, *form, Id::kFirstAnalogIndex, Id::kLastPulseIndex));
        Append(steps, WritesToTargets(app, *form, Id::kFirstDemandIndex, Id::kLastDemandIndex));
        return steps;
    }
    const int station = SelectedStation(*form);
    if (form->projectLoaded)
        Append(steps, ProjectWrites(app, form, station));
    else
        Append(steps, OneStationWrites(app, *form, station));
    Append(steps, DemandWrites(app, *form, station));
    Append(steps, OneStationReadBack(app, form, station));
    return steps;
}

Steps ShowEveryItem(const COrdovaApp& app, const SharedForm& form)
{
    const int station = SelectedStation(*form);
    if (!IsQZ5P(app, station))
        return ShownGroupReads(app, *form, station);
    return AfterExpansionRead(app, station, [&app, form, station](int highest) {
        Steps steps;
        for (int unit = 0; unit <= highest; ++unit)
            Append(steps, QZ5PUnitReads(app, *form, station, unit, unit > 0));
        return steps;
    });
}

}  // namespace

int SelectedStation(const SetTermFormState& form)
{
    bool ok = false;
    const int station = form.selectorText.trimmed().toInt(&ok);
    return ok ? station : 0;
}

std::vector<int> TransferTargets(const COrdovaApp& app, const SetTermFormState& form)
{
    std::vector<int> stations;
    if (form.applyMode == ApplyMode::OneStation) {
        stations.push_back(SelectedStation(form));
        return stations;
    }
    const int group = form.applyMode == ApplyMode::Group ? FindGroupByName(app, form.selectorText) : -1;
    const auto lock = app.LockModel();
    const bool grouped = IsAnyStationGrouped(app);
    for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s) {
        const StationRecord& record = app.m_stationTable.Record(s, 0);
        const bool target = form.applyMode == ApplyMode::Group
                                ? group >= 0 && record.group == group
                                : (grouped ? HasGroup(record) : record.registered);
        if (target)
            stations.push_back(s);
    }
    return stations;
}

std::vector<TransferStep> IndexSteps(const COrdovaApp& app, const SetTermFormState& form, int index, int station,
                                     bool read, int unit, bool waitForRoom)
{
    if (unit == kUnitInHand)
        unit = IsQZ5P(app, station) ? form.selectedUnit : 0;
    // One station is written as the form's model; each of many stations as its own.
    const int model = form.OneStation() ? form.formModel : TypeOf(app, station);
    if (!read && !WritesIndex(form, index, model, unit))
        return {};
    Steps steps;
    for (const SettingRequest& request : ItemRequests(form, index, station, read, unit, model)) {
        steps.push_back(TransferStep::Queue(request, waitForRoom));
        steps.back().index = index;
    }
    return steps;
}

std::vector<TransferStep> PlanItemTransfer(const COrdovaApp& app, const SetTermFormState& form, int index)
{
    const auto shared = std::make_shared<const SetTermFormState>(form);
    const int station = SelectedStation(form);
    Steps steps;
    if (!form.settingMode) {
        if (!IsQZ5P(app, station))
            return IndexSteps(app, form, index, station, true, kUnitInHand);
        return AfterExpansionRead(app, station, [&app, shared, station, index](int highest) {
            Steps reads;
            for (int unit = 0; unit <= highest; ++unit)
                if (UnitTakes(*shared, index, unit))
                    Append(reads, IndexSteps(app, *shared, index, station, true, unit));
            return reads;
        });
    }
    // The unit kind is only ever read, and read once.
    const bool readOnly = index == Id::kUnitKindIndex;
    if (!form.OneStation()) {
        for (const int target : TransferTargets(app, form))
            Append(steps, ForEveryUnit(app, form, index, target, readOnly, false));
        return steps;
    }
    // One station: each write is read back, so that the form shows what the
    // meter now holds.
    const auto writeAndReadBack = [&](int unit) {
        Append(steps, IndexSteps(app, form, index, station, readOnly, unit));
        if (!readOnly)
            Append(steps, IndexSteps(app, form, index, station, true, unit));
    };
    if (!form.projectLoaded) {
        writeAndReadBack(kUnitInHand);
        return steps;
    }
    for (int unit = 0; unit < kAllUnits; ++unit)
        if (UnitTakes(form, index, unit))
            writeAndReadBack(unit);
    return steps;
}

std::vector<TransferStep> PlanTransferAll(const COrdovaApp& app, const SetTermFormState& form)
{
    const auto shared = std::make_shared<const SetTermFormState>(form);
    return form.settingMode ? SetEveryItem(app, shared) : ShowEveryItem(app, shared);
}
