/*
 * Builds the text requests for the meters and keeps the record of poll progress and of the awaited
 * answer. A builder joins the station field, the command and the register data; FrameOf then adds
 * the check characters and the terminator. The poll builders leave the application object
 * unchanged and return a PollStep with a request, a next state or neither, which PreparePollStep
 * applies to the station's record. An all-stations setting goes through PrepareSettingHead, which
 * may spread it over single stations, before BuildSettingRequest makes its text. NoteRequestSent
 * stores the request whose answer is awaited.
 */
#include "comm/ZenalinkFrames.h"

#include "comm/AnswerFields.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/GroupLinks.h"
#include "model/RegisterSpan.h"
#include "model/SettingItem.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>

namespace {

constexpr int kStationDigits = 2;
constexpr int kRegisterDigits = 5;
constexpr int kLastRegister = 99999;
constexpr int kWordWidth = 4;            // hexadecimal characters of one register

// --- Text pieces ---------------------------------------------------------------

void AppendDecimal(std::string& out, int value, int width)
{
    // Twelve characters hold a 32-bit number with its sign. The width is a minimum: 7 at width 2
    // gives "07", while 123 at width 2 stays "123", so callers must check the range where the
    // field length matters.
    std::array<char, 12> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    const int length = static_cast<int>(end - digits.data());
    out.append(static_cast<std::size_t>(std::max(0, width - length)), '0');
    out.append(digits.data(), end);
}

void AppendHexByte(std::string& out, unsigned byte)
{
    constexpr char kHex[] = "0123456789ABCDEF";
    out += kHex[(byte >> 4) & 0xF];
    out += kHex[byte & 0xF];
}

constexpr std::string_view kCommandRead = "#RDD";
constexpr std::string_view kCommandWrite = "#WDD";
constexpr std::string_view kCommandMonitorSet = "#MD";
constexpr std::string_view kCommandMonitorGet = "#MG";
constexpr std::string_view kCommandModelCode = "#RT";
constexpr std::string_view kClearMonitorSet = "FFFFFF";
constexpr std::string_view kAllStationsField = "FF";
constexpr std::string_view kNoBlockCheck = "**";
constexpr char kTerminator = '\r';

// "%", the station field and the command.
std::string Start(int station, std::string_view command)
{
    // Station 7 with "#RDD" gives "%07#RDD"; the all-stations number gives "%FF#RDD".
    std::string text = "%";
    if (station == SettingRequest::kAllStations)
        text += kAllStationsField;
    else
        AppendDecimal(text, station, kStationDigits);
    text += command;
    return text;
}

// The "%05d%05d" register field; none when a number does not fit five digits.
std::optional<std::string> RegisterField(int first, int last)
{
    // Both ends are inclusive, so a single register has first equal to last. Registers 50 to 55
    // give "0005000055".
    if (first < 0 || last < first || last > kLastRegister)
        return std::nullopt;
    std::string field;
    AppendDecimal(field, first, kRegisterDigits);
    AppendDecimal(field, last, kRegisterDigits);
    return field;
}

// --- Requests --------------------------------------------------------------------

ZenalinkRequest MakeRequest(const COrdovaApp& app, std::string text, int kind, int station, int unit)
{
    // The block check and the waiting for an answer stay at the defaults of ZenalinkRequest; a
    // caller that needs them otherwise changes them afterwards.
    ZenalinkRequest request;
    request.text = std::move(text);
    request.kind = kind;
    request.station = station;
    request.unit = unit;
    request.channel = LinkOfStation(app, station);
    return request;
}

std::optional<std::string> ReadText(int station, int first, int last)
{
    const std::optional<std::string> field = RegisterField(first, last);
    if (!field)
        return std::nullopt;
    return Start(station, kCommandRead) + *field;
}

// Must hold before a builder touches the station table or the arrays indexed by unit.
bool IsPollTarget(int station, int unit)
{
    return StationTable::IsStation(station) && StationTable::IsUnit(unit);
}

// The result indexes PollStepRow::cells, so table lookups go through here and do not use the
// record's type as it stands.
int TypeOf(const COrdovaApp& app, int station)
{
    return StationType::Normalized(app.m_stationTable.Record(station, 0).type);
}

PollStep PollFrame(const COrdovaApp& app, std::string text, int station, int unit)
{
    PollStep step;
    step.request = MakeRequest(app, std::move(text), RequestKind::PollStep, station, unit);
    return step;
}

// The span needs a count of at least 1: with 0 the last register would lie below the first and
// RegisterField would refuse it. The step then comes back empty, with neither a request nor a next
// state.
PollStep PollRead(const COrdovaApp& app, int station, int unit, RegisterSpan span)
{
    const int first = span.FirstFor(unit);
    const std::optional<std::string> text = ReadText(station, first, first + span.count - 1);
    return text ? PollFrame(app, *text, station, unit) : PollStep{};
}

PollStep SkipTo(int state)
{
    PollStep step;
    step.nextState = state;
    return step;
}

// --- The register-read steps of a poll -----------------------------------------------

// The cell of a model at a poll state: the registers it reads, or, without
// registers, the state it moves on to.
struct PollCell {
    // A count of 0 marks a cell that reads nothing; only then does skipTo apply.
    RegisterSpan span;
    int skipTo = 0;
};

constexpr PollCell Read(int first, int count, UnitOffset offset = UnitOffset::None)
{
    return {{first, count, offset}, 0};
}
constexpr PollCell Skip(int state) { return {{}, state}; }

struct PollStepRow {
    int state;
    // By StationType: QZ6C, QZ6C pulse, QZ6D, QZ9H, QZ2E, QZ3T, QZ5P.
    std::array<PollCell, StationType::kCount> cells;
};

using PS = PollState::Code;
using UO = UnitOffset;

// Where a model without the step goes: to the clearing of its monitor set,
// to the rates, or straight to the read of its monitor set.
constexpr PollCell kToClear = Skip(PS::ClearMonitorSet);
constexpr PollCell kToRates = Skip(PS::ReadRates);
constexpr PollCell kToGet = Skip(PS::ReadMonitorSet);

// Rows are found by state, so their order is free. The table names a follower only for steps a
// model lacks; after a real read the decoded answer decides. A QZ6D at ReadSyst, for example,
// moves to ReadRates and there reads registers 50 to 52, and at ReadEnergies it goes straight to
// ReadMonitorSet.
constexpr PollStepRow kPollSteps[] = {
    //                     QZ6C           QZ6C pulse QZ6D         QZ9H           QZ2E           QZ3T           QZ5P
    {PS::ReadHighestUnit, {kToClear,      kToClear,  kToClear,    kToClear,      kToClear,      kToClear,      Read(98, 1)}},
    {PS::ReadUnitKinds,   {kToClear,      kToClear,  kToClear,    kToClear,      kToClear,      kToClear,      Read(6, 4)}},
    {PS::ReadSyst,        {kToRates,      kToRates,  kToRates,    kToRates,      kToRates,      Read(85, 1),   Read(10, 1, UO::Unit)}},
    {PS::ReadRates,       {Read(50, 6),   kToGet,    Read(50, 3), Read(50, 6),   Read(50, 6),   Read(50, 6),   Read(50, 6)}},
    {PS::ReadEnergies,    {kToGet,        kToGet,    kToGet,      kToGet,        Read(102, 12), Read(102, 12), Read(102, 12, UO::Hundreds)}},
    {PS::ReadCount,       {kToGet,        kToGet,    kToGet,      kToGet,        Read(154, 8),  Read(154, 8),  Read(154, 8, UO::Hundreds)}},
    {PS::ReadPowers,      {kToGet,        kToGet,    kToGet,      kToGet,        Read(176, 12), kToGet,        Read(176, 12, UO::Hundreds)}},
    {PS::ReadDemand,      {Read(200, 10), Read(200, 10), Read(200, 10), Read(200, 10), Read(200, 10), Read(200, 10), Read(200, 10)}},
    {PS::ReadInputStates, {kToGet,        kToGet,    kToGet,      kToGet,        kToGet,        kToGet,        Read(188, 2, UO::Hundreds)}},
};

// Null for states that have no row, among them those that BuildPollStepRequest handles in its
// switch.
const PollStepRow* FindPollStep(int state)
{
    const auto row = std::ranges::find(kPollSteps, state, &PollStepRow::state);
    return row == std::end(kPollSteps) ? nullptr : &*row;
}

PollStep BuildRegisterRead(const COrdovaApp& app, int station, int unit, const PollStepRow& row)
{
    const int type = TypeOf(app, station);
    const PollCell& cell = row.cells[static_cast<std::size_t>(type)];
    // The phase/wire system of a QZ5P unit is read once per run.
    const bool systKnown = row.state == PS::ReadSyst && type == StationType::QZ5P
                           && app.m_stationTable.Record(station, 0).systRead[static_cast<std::size_t>(unit)];
    // A known system needs its own target: the QZ5P cell of ReadSyst is a real read, so its skipTo
    // is 0 and names no state to go to.
    if (cell.span.count == 0 || systKnown)
        return SkipTo(systKnown ? PS::ReadRates : cell.skipTo);
    PollStep step = PollRead(app, station, unit, cell.span);
    // Only requested here, because the application object is const; PreparePollStep takes the
    // snapshot.
    step.takeDemandSnapshot = row.state == PS::ReadDemand;
    return step;
}

// --- Demand-log entries ------------------------------------------------------------------

constexpr int kDemandEntryRegisters = 5;
// Entries lie back to back, five registers each. The daily log starts at 310, so its last entry,
// index 335, covers 1985 to 1989; the monthly one starts at 215 and its index 12 covers 275 to
// 279.
constexpr int kDailyLogFirst = 310;
constexpr int kMonthlyMaxFirst = 215;
constexpr int kDailyLogEntries = 336;  // days back 0..335
constexpr int kMonthlyMaxEntries = 13; // months back 0..12

// The first register of the entry a slot asks for; none for a kind that reads
// no entry or an index beyond the meter's log.
std::optional<int> DemandEntryFirst(int kind, int index)
{
    // The upper bound is exclusive: daily index 336 gives none, and the slot is then skipped
    // instead of reading registers behind the log.
    if (DemandLogKind::ReadsDailyEntry(kind) && index >= 0 && index < kDailyLogEntries)
        return kDailyLogFirst + kDemandEntryRegisters * index;
    if (DemandLogKind::ReadsMonthlyMax(kind) && index >= 0 && index < kMonthlyMaxEntries)
        return kMonthlyMaxFirst + kDemandEntryRegisters * index;
    return std::nullopt;
}

// Reads the log entry that the station's demand slot asks for. The slot must be 0 or 1, as it
// indexes the kind and index arrays. With nothing to read, slot 0 passes on to slot 1 and slot 1
// to the monitor set, so a model other than QZ2E and QZ3T steps through both states without
// sending anything.
PollStep BuildDemandLogRead(const COrdovaApp& app, int station, int unit, int slot)
{
    const int afterwards = slot == 0 ? PS::ReadDemandLogSlot1 : PS::ReadMonitorSet;
    const int type = TypeOf(app, station);
    if (type != StationType::QZ2E && type != StationType::QZ3T)
        return SkipTo(afterwards);
    const DemandSlots& demand = app.m_stationTable.Record(station, 0).demandPoll;
    const auto s = static_cast<std::size_t>(slot);
    const std::optional<int> first = DemandEntryFirst(demand.kind[s], demand.index[s]);
    if (!first)
        return SkipTo(afterwards);
    return PollRead(app, station, unit, {*first, kDemandEntryRegisters, UnitOffset::None});
}

// --- Monitor sets ------------------------------------------------------------------------------

// The registers each model registers for "#MG", in the order of the answer.
constexpr int kPowerMonitorSet[] = {100, 101, 107, 109, 150, 151, 152, 153,
                                    170, 171, 172, 173, 176, 177, 174, 175};
// The number of registers also sets the length of the "#MG" answer, by which the decoder looks for
// a layout: seven here against sixteen in the power set. A set and its layout have to change
// together.
constexpr int kPulseMonitorSet[] = {154, 155, 158, 159, 160, 161, 164};
constexpr int kQZ6DMonitorSet[] = {100, 101, 104, 107};
// QZ5P units, each number + u × 100.
constexpr int kQZ5PPowerMonitorSet[] = {100, 101, 134, 135, 136, 137, 138, 139,
                                        170, 171, 172, 173, 174, 175, 122, 123};
constexpr int kQZ5PAnalogMonitorSet[] = {190, 191, 192, 193, 1018, 1019, 1020, 1021};
constexpr int kQZ5PPulseMonitorSet[] = {194, 195, 196, 197, 1004, 1005, 1006, 1007};

// The unit kind counts for QZ5P only. The spans point to constant arrays that live as long as the
// program, so the caller may keep them. An empty span means that the unit has nothing to register.
std::span<const int> MonitorSetOf(int type, int unitKind)
{
    switch (type) {
    case StationType::QZ6CPulse: return kPulseMonitorSet;
    case StationType::QZ6D: return kQZ6DMonitorSet;
    case StationType::QZ5P:
        if (UnitKind::IsPower(unitKind))
            return kQZ5PPowerMonitorSet;
        if (unitKind == UnitKind::Analog)
            return kQZ5PAnalogMonitorSet;
        if (unitKind == UnitKind::Pulse)
            return kQZ5PPulseMonitorSet;
        return {};
    default: return kPowerMonitorSet;
    }
}

}  // namespace

// --- Framing ----------------------------------------------------------------------------------------

std::uint8_t BlockCheck(std::string_view text)
{
    // Exclusive-or over all characters, starting with "%". For "%01#RT" the running value is 25,
    // 15, 24, 07, 55 and finally 01 in hexadecimal.
    std::uint8_t check = 0;
    for (const char c : text)
        check ^= static_cast<std::uint8_t>(c);
    return check;
}

// "%01#RT" becomes "%01#RT01" and a carriage return. An empty text stays empty, so that no frame
// of check characters alone arises.
std::string AppendBlockCheck(std::string_view text)
{
    if (text.empty())
        return {};
    std::string frame(text);
    AppendHexByte(frame, BlockCheck(text));
    frame += kTerminator;
    return frame;
}

// Tells whether the two characters before the terminator match the rest of the answer. Only a
// complete answer is examined: one without the terminator, or too short to hold a check, passes
// here, so true does not mean that the answer is complete.
bool IsBlockCheckSound(std::string_view answer)
{
    constexpr std::size_t kCheckChars = 2;
    if (answer.empty() || answer.back() != kTerminator)
        return true;
    answer.remove_suffix(1);
    if (answer.size() < kCheckChars)
        return true;
    const std::string_view body = answer.substr(0, answer.size() - kCheckChars);
    const std::optional<std::int32_t> check = HexAt(answer, static_cast<int>(body.size()), kCheckChars);
    // "**" (as device-log blocks may carry) is not examined; two characters
    // that are neither are a check garbled on the line.
    if (!check)
        return answer.substr(body.size()) == kNoBlockCheck;
    return *check == BlockCheck(body);
}

std::string FrameOf(const ZenalinkRequest& request)
{
    // The choice is made per request: without a block check, "**" takes the place of the two
    // digits and the frame keeps its length.
    if (request.blockCheck)
        return AppendBlockCheck(request.text);
    return request.text + std::string(kNoBlockCheck) + kTerminator;
}

// Writes the low byte first and cuts to the width, so the high bytes are the ones dropped. The
// value 1234 is 04D2 in hexadecimal and gives "D2040000", at width 4 "D204"; -1 at width 4 gives
// "FFFF". Widths above 8 still give eight digits.
std::string EncodeWriteData(std::int32_t value, int width)
{
    const auto bits = static_cast<std::uint32_t>(value);
    std::string data;
    for (int shift = 0; shift < 32; shift += 8)
        AppendHexByte(data, (bits >> shift) & 0xFFu);
    data.resize(static_cast<std::size_t>(std::clamp(width, 0, 8)));
    return data;
}

// --- Poll steps --------------------------------------------------------------------------------------

PollStep BuildMonitorClearRequest(const COrdovaApp& app, int station, int unit)
{
    if (!IsPollTarget(station, unit))
        return {};
    return PollFrame(app, Start(station, kCommandMonitorSet) + std::string(kClearMonitorSet), station, unit);
}

PollStep BuildMonitorRegisterRequest(const COrdovaApp& app, int station, int unit)
{
    if (!IsPollTarget(station, unit))
        return {};
    const int type = TypeOf(app, station);
    // Unit kinds are kept per station, in the record of unit 0, and not in the unit's own record.
    const int unitKind = app.m_stationTable.Record(station, 0).unitKind[static_cast<std::size_t>(unit)];
    const std::span<const int> registers = MonitorSetOf(type, unitKind);
    // A QZ5P unit of a kind without a monitor set is not registered.
    if (registers.empty())
        return SkipTo(PS::ReadMonitorSet);
    const int offset = type == StationType::QZ5P ? unit * RegisterSpan::kUnitStride : 0;
    std::string text = Start(station, kCommandMonitorSet);
    // Each register is a "D" and five digits, so a QZ6D gets "D00100D00101D00104D00107" after the
    // command.
    for (const int reg : registers) {
        text += 'D';
        AppendDecimal(text, reg + offset, kRegisterDigits);
    }
    return PollFrame(app, std::move(text), station, unit);
}

PollStep BuildMonitorGetRequest(const COrdovaApp& app, int station, int unit)
{
    if (!IsPollTarget(station, unit))
        return {};
    return PollFrame(app, Start(station, kCommandMonitorGet), station, unit);
}

// Chooses the builder for a state without changing anything. States with a fixed command or a
// demand slot are handled in the switch, the plain register reads come from kPollSteps, and an
// unknown state gives an empty step.
PollStep BuildPollStepRequest(const COrdovaApp& app, int station, int unit, int state)
{
    if (!IsPollTarget(station, unit))
        return {};
    switch (state) {
    case PS::ClearMonitorSet: return BuildMonitorClearRequest(app, station, unit);
    case PS::RegisterMonitorSet: return BuildMonitorRegisterRequest(app, station, unit);
    case PS::ReadMonitorSet: return BuildMonitorGetRequest(app, station, unit);
    case PS::ReadDemandLogSlot0: return BuildDemandLogRead(app, station, unit, 0);
    case PS::ReadDemandLogSlot1: return BuildDemandLogRead(app, station, unit, 1);
    default: break;
    }
    const PollStepRow* row = FindPollStep(state);
    return row ? BuildRegisterRead(app, station, unit, *row) : PollStep{};
}

// Performs one step of the station's poll, whose state all units share through the record of unit
// 0. A skipped step stores the next state and returns no request, so the caller must call again to
// get one: a QZ6C at ReadHighestUnit first moves to ClearMonitorSet, and the next call returns the
// clearing request.
std::optional<ZenalinkRequest> PreparePollStep(COrdovaApp& app, int station, int unit)
{
    if (!IsPollTarget(station, unit))
        return std::nullopt;
    StationRecord& record = app.m_stationTable.Record(station, 0);
    PollStep step = BuildPollStepRequest(app, station, unit, record.pollState);
    if (step.nextState)
        record.pollState = *step.nextState;
    // Taken before the request is handed out, and so before the new demand values can arrive.
    if (step.takeDemandSnapshot)
        record.TakeDemandSnapshot();
    return std::move(step.request);
}

// --- Setting requests --------------------------------------------------------------------------------

namespace {

// Copies the request to keep its kind, station, unit and channel, and replaces the text. The two
// flags are set again because the original may have had them off, as a write to all stations does.
ZenalinkRequest BuildStepRead(const ZenalinkRequest& inPlaceOf, std::string_view command)
{
    ZenalinkRequest read = inPlaceOf;
    read.text = Start(inPlaceOf.station, command);
    read.blockCheck = true;
    read.awaitAnswer = true;
    return read;
}

}  // namespace

std::vector<ZenalinkRequest> BuildStepReads(const ZenalinkRequest& inPlaceOf)
{
    constexpr int kFirstRate = 50;
    constexpr int kRates = 6;
    std::vector<ZenalinkRequest> reads{BuildStepRead(inPlaceOf, kCommandModelCode),
                                       BuildStepRead(inPlaceOf, kCommandMonitorGet)};
    // Six reads that all start at register 50 and grow by one register: 50 to 50, 50 to 51, up to
    // 50 to 55. With the two before them this makes eight requests. The constant range fits five
    // digits, so the field can be used without a test.
    for (int count = 1; count <= kRates; ++count)
        reads.push_back(BuildStepRead(inPlaceOf, std::string(kCommandRead)
                                                     + *RegisterField(kFirstRate, kFirstRate + count - 1)));
    return reads;
}

bool IsModelCodeRead(std::string_view text)
{
    // The command follows "%" and two station characters. The minimum keeps substr from throwing
    // on a shorter text. The whole rest is compared, so the text must be given without check
    // characters.
    constexpr std::size_t kCommandPos = 3;
    return text.substr(std::min(text.size(), kCommandPos)) == kCommandModelCode;
}

std::optional<ZenalinkRequest> BuildSettingRequest(const COrdovaApp& app, const SettingRequest& request)
{
    const int station = request.station;
    const bool allStations = request.IsForAllStations();
    if ((!allStations && !StationTable::IsStation(station)) || !StationTable::IsUnit(request.unit))
        return std::nullopt;
    std::string text;
    bool write = false;
    // Handled before the table lookup, since this command carries no register field.
    if (request.item == SettingItem::Read_model_code) {
        text = Start(station, kCommandModelCode);
    } else {
        const SettingItem::Info* row = SettingItem::Find(request.item);
        if (!row || row->registers.count == 0)
            return std::nullopt;
        // All stations together have no record to take a type from, so -1 stands for no particular
        // model.
        const int type = allStations ? -1 : TypeOf(app, station);
        const RegisterSpan span = SettingItem::RegistersFor(*row, type, request.unit);
        const int first = span.FirstFor(request.unit);
        const std::optional<std::string> field = RegisterField(first, first + span.count - 1);
        if (!field)
            return std::nullopt;
        // A write asked of an item that is not writable goes out as a read.
        write = !request.read && row->writable;
        text = Start(station, write ? kCommandWrite : kCommandRead) + *field;
        // Four digits per register. Value 1234 for a single register 120 at station 1 gives
        // "%01#WDD0012000120D204".
        if (write)
            text += EncodeWriteData(request.value, span.count * kWordWidth);
    }
    ZenalinkRequest frame = MakeRequest(app, std::move(text), RequestKind::Setting, station, request.unit);
    // No meter answers a write to all stations. A read to all stations waits
    // like any other and ends in its time-out, so that whoever waits for its
    // value learns that none came.
    frame.awaitAnswer = !(allStations && write);
    return frame;
}

// One all-stations frame is enough unless the network is Ethernet and stations are grouped; then
// each grouped station gets its own request.
AllStationsRoute RouteForAllStations(const COrdovaApp& app)
{
    if (app.m_netType == NetworkType::Ethernet && IsAnyStationGrouped(app))
        return AllStationsRoute::EachGroupedStation;
    return AllStationsRoute::Broadcast;
}

// Has to run before the head's text is built, because BuildSettingRequest does not look at the
// route and would use the "FF" field. A head that has already been spread is left alone.
void PrepareSettingHead(COrdovaApp& app)
{
    if (app.m_settingQueue.IsHeadUnspreadAllStations()
        && RouteForAllStations(app) == AllStationsRoute::EachGroupedStation)
        app.m_settingQueue.SpreadHeadOver(GroupedStations(app));
}

// --- Device-log block reads -------------------------------------------------------------------------

std::optional<ZenalinkRequest> BuildDeviceLogRequest(const COrdovaApp& app, int station)
{
    // Record n is the 20 registers from 19980 + 20n: record 1 starts at 20000.
    constexpr int kRecordRegisters = 20;
    constexpr int kRecordBase = 19980;
    const int record = app.m_readoutNextRecord;
    if (!StationTable::IsStation(station) || record < 1 || record > kDeviceLogRecords)
        return std::nullopt;
    // Record 1 reads 20000 to 20019, record 2 reads 20020 to 20039. Five digits reach as far as
    // record 4000, which ends at 99999. The record number is only read here, not advanced.
    const int first = kRecordBase + kRecordRegisters * record;
    const std::optional<std::string> text = ReadText(station, first, first + kRecordRegisters - 1);
    if (!text)
        return std::nullopt;
    ZenalinkRequest request = MakeRequest(app, *text, RequestKind::DeviceLog, station, 0);
    // FrameOf then ends the request with "**".
    request.blockCheck = false;
    return request;
}

// --- Sending -----------------------------------------------------------------------------------------------

void NoteRequestSent(COrdovaApp& app, const ZenalinkRequest& request, const SystemTime& now)
{
    // A request that expects no answer leaves the fields below untouched, so no time-out starts
    // for it.
    if (!request.awaitAnswer)
        return;
    // The text is kept without check characters and terminator, the form that IsModelCodeRead
    // compares.
    app.m_requestText = request.text;
    app.m_awaitingAnswer = true;
    app.m_requestTime = now;
    app.m_requestKind = request.kind;
}
