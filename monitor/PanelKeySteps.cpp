/*
 * Decides what a front-panel key does, as a pure function of the panel's situation. ClickStep
 * picks the rules of the station type, and these turn the current screen number and key into a
 * KeyStep; nothing here touches a panel, so the caller must carry the step out and keep the
 * demand-log index. The two views often differ for the same key: one station has a panel per
 * quantity, while a group slot must reach all its quantities on a single panel. The functions
 * after ClickStep serve held keys and the demand label in the same way.
 */
#include "monitor/PanelKeySteps.h"

#include "model/CodeSpaces.h"
#include "model/StationTable.h"
#include "platform/FrontPanelCodes.h"
#include "monitor/QZ5PModeTables.h"

namespace {

using namespace FrontPanel;

constexpr auto kPVLabel = "PV          ";
constexpr auto kEVLabel = "EV          ";
constexpr auto kSVLabel = "SV          ";
constexpr auto kSetRLabel = "SEt.r        ";
constexpr auto kOnHoursLabel = "ON-H    ";
constexpr auto kOffHoursLabel = "OFFH    ";

bool IsGroup(const KeyContext& c)
{
    return c.view == MonitorKind::Group;
}

KeyStep Write(int mode)
{
    KeyStep step;
    step.mode = mode;
    return step;
}

KeyStep RePut(const KeyContext& c)
{
    // The unchanged mode still counts as a write and makes the control redraw, unlike Nothing,
    // which leaves the mode unset.
    return Write(c.mode);
}

KeyStep Nothing()
{
    return {};
}

KeyStep WriteWithText(int mode, const char* text)
{
    KeyStep step = Write(mode);
    step.text = QString::fromLatin1(text);
    // The pause keeps the label readable before the panel gets its value again.
    step.pause = true;
    return step;
}

// The demand entry mode, then the label of the screen the control resolves
// it to, for the time of a pause.
KeyStep EnterDemand()
{
    KeyStep step;
    // The mode stays unset because the control chooses the screen; the text stays empty because
    // the label depends on that choice.
    step.enterDemand = true;
    step.pause = true;
    return step;
}

KeyStep WithIndex(KeyStep step, int index)
{
    // Replaces whatever index the step held, even in a step that does nothing else.
    step.demandIndex = index;
    return step;
}

// A demand-log index one step back or on, within 0..last; a step beyond the
// limits changes nothing and asks for no poll.
KeyStep MoveIndex(const KeyContext& c, int delta, int last)
{
    const int index = c.demandIndex + delta;
    if (index < 0 || index > last)
        return Nothing();
    // No mode is set: the screen stays and only the entry it shows changes. From index 335 of the
    // daily log, +1 would give 336, so the step is refused.
    KeyStep step;
    step.demandIndex = index;
    step.pollNow = true;
    return step;
}

int LastIndexOf(int mode)
{
    // Any mode but kDemandLog gets the monthly limit, so callers pass only the two log screens.
    return mode == kDemandLog ? kLastDailyLogIndex : kLastMonthlyIndex;
}

// --- QZ6C, QZ6D, QZ9H ------------------------------------------------------------

int Cycle(int mode, int first, int last, int otherwise)
{
    // From outside the range the walk starts at otherwise. With 1, 6, 1 as arguments, 3 gives 4, 6
    // gives 1 and 11 gives 1.
    if (mode < first || mode > last)
        return otherwise;
    return mode == last ? first : mode + 1;
}

KeyStep QZ6CClick(const KeyContext& c)
{
    switch (c.key) {
    case Key6C::kWh:
        // A group slot walks 7, 8, 10 and back to 7, entering at 10 from any other screen; the
        // one-station panel only alternates between 7 and 8.
        if (IsGroup(c))
            return Write(c.mode == 7 ? 8 : c.mode == 8 ? 10 : c.mode == 10 ? 7 : 10);
        return Write(c.mode == 7 ? 8 : 7);
    case Key6C::A: return Write(c.mode == 11 ? 12 : 11);
    case Key6C::V: return Write(c.mode == 13 ? 14 : 13);
    case Key6C::Charge: return Write(Cycle(c.mode, 1, 6, 1));
    case Key6C::Time: return Write(c.mode == 22 ? 23 : 22);
    default: return Nothing();
    }
}

KeyStep QZ6DClick(const KeyContext& c)
{
    // The range test comes first because a one-station panel on a screen outside 1..3 must stay
    // there, whichever key is clicked.
    if (!IsGroup(c))
        return c.mode >= 1 && c.mode <= 3 ? Write(Cycle(c.mode, 1, 3, c.mode)) : Nothing();
    switch (c.key) {
    case Key6C::kWh: return Write(4);
    case Key6C::A: return Write(5);
    case Key6C::V: return Write(6);
    case Key6C::Charge: return Write(Cycle(c.mode, 1, 3, 1));
    default: return Nothing();
    }
}

KeyStep QZ9HClick(const KeyContext& c)
{
    if (c.key == Key9H::Shift) {
        switch (c.mode) {
        case 3: return Write(4);
        case 4: return Write(3);
        case 5: return Write(6);
        case 6: return Write(5);
        default: return RePut(c);
        }
    }
    if (c.key == Key9H::Item && IsGroup(c)) {
        // Screens 3/4 and 5/6 are pairs that Shift swaps, so Item steps over the second of each:
        // 1, 2, 3, 5, 7, then 1 again. From 4 or 6 a single step leaves the pair.
        const int next = c.mode + (c.mode == 3 || c.mode == 5 ? 2 : 1);
        return Write(next > 7 ? 1 : next);
    }
    return RePut(c);
}

// --- QZ2E and QZ3T -------------------------------------------------------------------

// SET, on both models and in both views: between a demand log's time and value.
KeyStep DemandSetClick(const KeyContext& c)
{
    switch (c.mode) {
    case kDemandLog: return Write(kDemandLogKW);
    case kDemandMonth: return Write(kDemandMonthKW);
    case kDemandLogKW: return Write(kDemandLog);
    case kDemandMonthKW: return Write(kDemandMonth);
    case kDemandMonthTime: return Write(kDemandMonth);
    default: return RePut(c);
    }
}

KeyStep QZ2EShift(const KeyContext& c)
{
    const int m = c.mode;
    // Screens 1..12 form four groups of three. A screen not divisible by 3 has a successor in its
    // group; 3, 6, 9 and 12 return to their group's first screen below.
    if ((m >= 1 && m <= 11) && m % 3 != 0)
        return Write(m + 1);
    switch (m) {
    case 3: return Write(1);
    case 6: return Write(4);
    case 9: return Write(7);
    case 12: return Write(10);
    case 16: return WriteWithText(17, kOffHoursLabel);
    case 17: return WriteWithText(16, kOnHoursLabel);
    case kDemandPV:
    case kDemandEV:
    case kDemandSV: return WriteWithText(kDemandSetR, kSetRLabel);
    // Completes the loop: a PV, EV or SV screen leads to the SEt.r screen, and from there the
    // control picks the demand screen again.
    case kDemandSetR: return EnterDemand();
    default: return Nothing();
    }
}

KeyStep QZ2ELeft(const KeyContext& c)
{
    switch (c.mode) {
    // Left runs through PV, SV, EV, the reverse of Right, so each key undoes the other.
    case kDemandPV: return WriteWithText(kDemandSV, kSVLabel);
    case kDemandEV: return WriteWithText(kDemandPV, kPVLabel);
    case kDemandSV: return WriteWithText(kDemandEV, kEVLabel);
    case kDemandLog:
    case kDemandMonth: return MoveIndex(c, -1, LastIndexOf(c.mode));
    case kDemandMonthKW: return Write(kDemandMonthTime);
    default: return Nothing();
    }
}

KeyStep QZ2ERight(const KeyContext& c)
{
    switch (c.mode) {
    case kDemandPV: return WriteWithText(kDemandEV, kEVLabel);
    case kDemandEV: return WriteWithText(kDemandSV, kSVLabel);
    case kDemandSV: return WriteWithText(kDemandPV, kPVLabel);
    case kDemandLog:
    case kDemandMonth: return MoveIndex(c, +1, LastIndexOf(c.mode));
    case kDemandMonthTime: return Write(kDemandMonthKW);
    default: return Nothing();
    }
}

// ITEM of the group view walks through the quantities and on to the demand
// screens.
KeyStep QZ2EGroupItem(const KeyContext& c)
{
    const int m = c.mode;
    // Moves to the first screen of the next group of three, wherever Shift left the current one: 5
    // gives (4 / 3 + 1) * 3 + 1 = 7, and 10..12 give 13.
    if (m >= 1 && m <= 12)
        return Write(((m - 1) / 3 + 1) * 3 + 1);
    // Any demand screen leaves for 18, so Item does not get caught in the demand pages; 18 then
    // closes the round at 1.
    if (m >= kDemandPV && m <= kDemandEnd)
        return Write(18);
    switch (m) {
    case 15: return WriteWithText(16, kOnHoursLabel);
    case 16:
    case 17: {
        KeyStep step = EnterDemand();
        // Only this way into the demand screens asks for the resolved screen to be written again
        // after its label.
        step.rewriteAfterPause = true;
        return step;
    }
    case 18: return Write(1);
    default: return Write(m + 1);
    }
}

KeyStep QZ2EClick(const KeyContext& c)
{
    switch (c.key) {
    case Key2E::Set: return DemandSetClick(c);
    // Shift puts the log index back to 0 on every screen, even where it changes no mode.
    case Key2E::Shift: return WithIndex(QZ2EShift(c), 0);
    case Key2E::Left: return QZ2ELeft(c);
    case Key2E::Right: return QZ2ERight(c);
    case Key2E::Item: return IsGroup(c) ? QZ2EGroupItem(c) : Nothing();
    default: return Nothing();
    }
}

// A cycle of three screens from first.
int CycleOfThree(int mode, int first)
{
    // Valid only for a mode within first..first + 2; QZ3TShift checks that before calling.
    return mode == first + 2 ? first : mode + 1;
}

KeyStep QZ3TShift(const KeyContext& c)
{
    const int m = c.mode;
    // Subtracting from the pair's sum swaps its members: 3 - 1 = 2, and 37 - 18 = 19.
    if (m == 1 || m == 2)
        return Write(3 - m);
    if (m == 18 || m == 19)
        return Write(37 - m);
    // Phase voltages (8..10) and line voltages (11..13) are separate cycles, so Shift never
    // crosses from one kind to the other.
    for (int first : {5, 8, 11, kDemandPV})
        if (m >= first && m <= first + 2)
            return Write(CycleOfThree(m, first));
    switch (m) {
    case kDemandLog:
    case kDemandMonth: return MoveIndex(c, +1, LastIndexOf(m));
    case kDemandMonthKW: return Write(kDemandMonthTime);
    case kDemandMonthTime: return Write(kDemandMonthKW);
    default: return RePut(c);
    }
}

KeyStep QZ3TShift2(const KeyContext& c)
{
    const int m = c.mode;
    // With one station this key is the counterpart of Shift and moves the log index down. In a
    // group it switches between the measuring screens and the demand screens instead, so the index
    // can only be raised there.
    if (!IsGroup(c)) {
        if (m == kDemandLog || m == kDemandMonth)
            return MoveIndex(c, -1, LastIndexOf(m));
        return RePut(c);
    }
    if (m >= 1 && m <= 20)
        return Write(kQZ3TDemandEntry);
    if (m >= kQZ3TDemandEntry && m <= kDemandEnd)
        return Write(1);
    return RePut(c);
}

int QZ3TGroupItemMode(int m)
{
    struct Range { int first; int last; int to; };
    // The first matching range wins. A whole range shares one target, so Item skips the screens
    // Shift pages through: 6 goes to 8, and 9 or 12 goes to 14, past both kinds of voltage.
    // Measuring screens return from 20 to 1, and the demand ranges lead back to the demand entry,
    // so Item alone does not cross between the two.
    static constexpr Range kRanges[] = {
        {1, 3, 4},   {4, 4, 5},   {5, 7, 8},   {8, 13, 14}, {14, 14, 15}, {15, 15, 16}, {16, 16, 17},
        {17, 17, 18}, {18, 19, 20}, {20, 20, 1}, {kDemandPV, kDemandSV, kDemandSetR},
        {kDemandSetR, kDemandSetR, kQZ3TDemandEntry},
    };
    for (const Range& r : kRanges)
        if (m >= r.first && m <= r.last)
            return r.to;
    return m + 1;
}

KeyStep QZ3TItem(const KeyContext& c)
{
    const int m = c.mode;
    if (IsGroup(c))
        return Write(QZ3TGroupItemMode(m));
    if (m >= kDemandPV && m <= kDemandSV)
        return Write(kDemandSetR);
    if (m == kDemandSetR)
        return Write(kQZ3TDemandEntry);
    return RePut(c);
}

KeyStep QZ3TClick(const KeyContext& c)
{
    switch (c.key) {
    case Key3T::Set: return DemandSetClick(c);
    case Key3T::Shift: return QZ3TShift(c);
    case Key3T::Shift2: return QZ3TShift2(c);
    // Item restarts the demand log at index 0, also when the screen stays the same.
    case Key3T::Item: return WithIndex(QZ3TItem(c), 0);
    default: return RePut(c);
    }
}

// --- QZ5P ------------------------------------------------------------------------------

KeyStep QZ5PClick(const KeyContext& c)
{
    if (c.key == Key5P::Mode) {
        const std::optional<int> mode = ModeKeyMode(c.syst, c.mode);
        // No mode from the table means no write at all, whereas Item below writes the current
        // screen again in that case.
        return mode ? Write(*mode) : Nothing();
    }
    if (c.key != Key5P::Item)
        return Nothing();
    std::optional<int> mode;
    // The group test must come first: with one station, Item toggles the circuit for every unit
    // kind, and only a group slot distinguishes channels from quantities.
    if (!IsGroup(c))
        mode = CircuitToggleMode(c.mode);
    else if (c.unitKind == UnitKind::Analog || c.unitKind == UnitKind::Pulse)
        mode = ChannelToggleMode(c.unitKind, c.mode);
    else
        mode = NextQuantityMode(c.syst, c.mode);
    return Write(mode.value_or(c.mode));
}

} // namespace

KeyStep ClickStep(const KeyContext& c)
{
    switch (c.stationType) {
    case StationType::QZ6C: return QZ6CClick(c);
    case StationType::QZ6D: return QZ6DClick(c);
    case StationType::QZ9H: return QZ9HClick(c);
    case StationType::QZ2E: return QZ2EClick(c);
    case StationType::QZ3T: return QZ3TClick(c);
    case StationType::QZ5P: return QZ5PClick(c);
    default: return Nothing();  // the pulse-measurement QZ6C shows its count only
    }
}

QString DemandLabel(int mode)
{
    switch (mode) {
    case kDemandPV: return QString::fromLatin1(kPVLabel);
    case kDemandEV: return QString::fromLatin1(kEVLabel);
    case kDemandSV: return QString::fromLatin1(kSVLabel);
    default: return {};
    }
}

std::optional<int> OneStationLongPressMode(int panel, int unitKind, int syst, int mode)
{
    std::optional<int> result;
    if (unitKind == UnitKind::Pulse && panel == 0)
        result = LongPressPulseMode(mode);
    // The two rules chain: on panel 0 of a pulse unit, the second starts from the screen the first
    // one chose, and its answer replaces the first. The result is empty only if neither rule
    // applies.
    const int current = result.value_or(mode);
    if (const std::optional<int> next = LongPressItemMode(QuantityOfPowerPanel(panel), syst, current))
        result = next;
    return result;
}

int GroupLongPressItemMode(int unitKind, int syst, int mode)
{
    if (unitKind == UnitKind::Analog)
        return mode;
    if (unitKind == UnitKind::Pulse)
        return LongPressPulseMode(mode).value_or(mode);
    // A slot has no panel index to tell its quantity, so the current screen decides; quantities
    // not listed below keep their screen.
    const QZ5PQuantity quantity = QuantityOfMode(mode);
    switch (quantity) {
    case QZ5PQuantity::Power:
    case QZ5PQuantity::Current:
    case QZ5PQuantity::Voltage:
    case QZ5PQuantity::Count: return LongPressItemMode(quantity, syst, mode).value_or(mode);
    default: return mode;
    }
}

int NextSlotUnit(int unit)
{
    // Wraps after the last unit: 6 gives 7, and 7 gives 0, the main unit.
    return unit + 1 > StationTable::kLastUnit ? 0 : unit + 1;
}

int SlotStartMode(int unitKind, int syst, int mode)
{
    // Analog and pulse units start on a fixed screen; only a power unit takes the wiring and the
    // screen it comes from into account.
    if (unitKind == UnitKind::Analog)
        return kQZ5PAnalog0;
    if (unitKind == UnitKind::Pulse)
        return kQZ5PCount0;
    return UnitStartMode(syst, mode);
}
