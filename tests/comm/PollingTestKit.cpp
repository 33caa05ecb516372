/*
 * Drives a polling engine by hand against simulated links and meters, and turns what comes out of
 * it into text that a test can compare. Frames the engine writes land in the link's sent list.
 * Answers go back as whole lines in the input queue of the same channel and are picked up at the
 * next receive. Time comes from a clock moved in steps, usually 50 ms, so timeouts and late
 * answers play out without real waiting, except in WaitForInput. Record and view calls are
 * flattened into strings. The served variant closes the loop by answering each pass's frames
 * itself, with delays, losses and damage.
 */
#include "PollingTestKit.h"

#include "comm/ZenalinkFrames.h"
#include "model/CodeSpaces.h"
#include "model/WindowMessages.h"
#include "platform/CResources.h"

#include <algorithm>
#include <ctime>
#include <thread>

namespace {

constexpr int kMonitorTitleString = 3006;
constexpr int kGroupMonitorTitleString = 3007;

}  // namespace

// --- FakeLinks --------------------------------------------------------------------

int FakeLinks::Open(int channel)
{
    ++opens;
    // The callback runs before the open flag changes, so code inside it still sees the channel as
    // it was before this call.
    if (whileOpening)
        whileOpening();
    const int result = openResult.at(static_cast<std::size_t>(channel));
    if (result == 0)
        open.at(static_cast<std::size_t>(channel)) = true;
    return result;
}

int FakeLinks::Write(int channel, const std::string& frame)
{
    // The frame is recorded whether or not the channel is open, and before any answer is made.
    // SentTexts and the served engine depend on this list holding the frames in sending order.
    sent.emplace_back(channel, frame);
    // The meter wants the bare request, so the two block check characters and the CR are cut off
    // first. An empty answer queues nothing, which looks to the engine like a meter that stays
    // quiet.
    if (meter) {
        const std::string answer = meter->AnswerTo(frame.substr(0, frame.size() - 3));
        if (!answer.empty())
            input.at(static_cast<std::size_t>(channel)).push_back(answer);
    }
    return 0;
}

int FakeLinks::ReadLine(int channel, std::string& bytes)
{
    // Takes one line per call and appends it to the caller's bytes. An empty queue is no error: it
    // returns 0 and leaves bytes alone. A cut line is appended too, even when the call then
    // reports failure.
    auto& lines = input.at(static_cast<std::size_t>(channel));
    if (lines.empty())
        return 0;
    bytes += lines.front();
    lines.pop_front();
    // A real link hands out a line whose CR never came as a failed read.
    return cutLinesFail && !bytes.empty() && bytes.back() != '\r' ? 1 : 0;
}

void FakeLinks::DiscardInput(int channel)
{
    ++discards;
    input.at(static_cast<std::size_t>(channel)).clear();
    held.at(static_cast<std::size_t>(channel)).clear();
}

bool FakeLinks::WaitForInput(int channel, std::uint32_t timeoutMs)
{
    if (!input.at(static_cast<std::size_t>(channel)).empty())
        return true;
    // This sleeps in real time and does not move the manual clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return false;
}

std::vector<std::string> FakeLinks::SentTexts() const
{
    std::vector<std::string> texts;
    // Without the block check (two characters, or "**") and the CR.
    constexpr std::size_t kTail = 3;
    for (const auto& [channel, frame] : sent)
        texts.push_back(frame.substr(0, frame.size() >= kTail ? frame.size() - kTail : 0));
    return texts;
}

// --- TinyMeter -----------------------------------------------------------------------

std::string TinyMeter::AnswerTo(const std::string& text)
{
    // A request is one lead character, two station digits, then the command: "%01#RDD0031000314"
    // gives station 1 and "#RDD0031000314".
    const int station = std::stoi(text.substr(1, 2));
    const std::string command = text.substr(3);
    // Has to be tested before the plain "#MD" below, which would match as well. It empties the
    // remembered set, so a following "#MG" carries no words unless its length is overridden.
    if (command.starts_with("#MDFFFFFF")) {
        m_setSize[station] = 0;
        return Answer(station, "MD");
    }
    if (command.starts_with("#MD")) {
        // Each 'D' after the "#MD" prefix counts as one register. "#MDD00310D00311" gives 2, and
        // the next "#MG" then returns 2 * 4 = 8 characters of '0'.
        m_setSize[station] = static_cast<int>(std::count(command.begin() + 3, command.end(), 'D'));
        return Answer(station, "MD");
    }
    if (command.starts_with("#MG")) {
        const auto forced = monitorLengthOverride.find(station);
        const int length = forced != monitorLengthOverride.end() ? forced->second : m_setSize[station] * 4;
        return Answer(station, "MG", MonitorData(std::string(static_cast<std::size_t>(length), '0')));
    }
    if (command.starts_with("#RDD")) {
        // Both register numbers are five digits and the range includes its end: 00310 to 00314
        // gives five words, 20 characters. Registers no test has set read as 0.
        const int first = std::stoi(command.substr(4, 5));
        const int last = std::stoi(command.substr(9, 5));
        std::string data;
        for (int reg = first; reg <= last; ++reg)
            data += Word(registers[station][reg]);
        return Answer(station, "RD", data);
    }
    // The write is acknowledged but its data is not stored, so a later "#RDD" still returns what
    // the test put there.
    if (command.starts_with("#WDD"))
        return Answer(station, "WD");
    if (command.starts_with("#RT"))
        return Answer(station, "RT", "9913");
    return {};
}

// --- ManualClock ---------------------------------------------------------------------

void ManualClock::Set(int hour, int minute, int second, int millisecond)
{
    // tm_mon counts from 0, so 4 is May. timegm reads the fields as UTC, which keeps the result
    // independent of the machine's time zone. Milliseconds are added afterwards because tm holds
    // whole seconds only.
    std::tm day{};
    day.tm_year = 2024 - 1900;
    day.tm_mon = 4;
    day.tm_mday = 1;
    day.tm_hour = hour;
    day.tm_min = minute;
    day.tm_sec = second;
    m_now = std::chrono::system_clock::from_time_t(timegm(&day)) + std::chrono::milliseconds(millisecond);
}

// --- RecordingWriter and TestView -----------------------------------------------------

void RecordingWriter::WriteLogRecord(const LogRecordSnapshot& record)
{
    calls << QStringLiteral("%1/%2/%3").arg(record.station).arg(record.unit).arg(record.pollFailed ? "E" : "ok");
    records.push_back(record);
}

void TestView::OnEngineMessage(unsigned message, quintptr wParam)
{
    // The message is logged as its distance from kWmUser: kWmUser + 5 with wParam 3 on the view
    // "log" becomes "log:5:3".
    m_log << QStringLiteral("%1:%2:%3").arg(m_name).arg(message - kWmUser).arg(wParam);
}

void TestView::ShowNewRecord(int station)
{
    m_log << QStringLiteral("%1:ShowNewRecord:%2").arg(m_name).arg(station);
}

void TestView::AppendRecord(const QString& row)
{
    // Both values go into one arg call, so a "%1" inside the row is not taken for a placeholder.
    m_log << QStringLiteral("%1:AppendRecord:%2").arg(m_name, row);
}

void TestView::StoreItemValue(int unit, int item, const QString& text)
{
    m_log << QStringLiteral("%1:StoreItemValue:%2:%3:%4").arg(m_name).arg(unit).arg(item).arg(text);
}

void TestView::StoreUnitKinds(int station, const std::array<int, 8>& kinds)
{
    QString text;
    // A kind of 0 becomes '-', so the text keeps eight characters and each position still names
    // its unit: 'A' in the first unit alone gives "A-------".
    for (const int kind : kinds)
        text += kind ? QChar(kind) : QChar(u'-');
    m_log << QStringLiteral("%1:StoreUnitKinds:%2:%3").arg(m_name).arg(station).arg(text);
}

// --- Answers ---------------------------------------------------------------------------------

namespace {

std::string TwoDigits(int station)
{
    std::string text = std::to_string(station);
    return text.size() < 2 ? "0" + text : text;
}

// Fills the digits from the right and drops whatever does not fit: Hex(0x12345, 4) is "2345".
std::string Hex(unsigned value, int digits)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = kHex[value & 0xF];
    return text;
}

}  // namespace

std::string Answer(int station, std::string_view echo, std::string_view data)
{
    return AppendBlockCheck("%" + TwoDigits(station) + "$" + std::string(echo) + std::string(data));
}

std::string ErrorAnswer(int station, std::string_view code)
{
    return AppendBlockCheck("%" + TwoDigits(station) + "!" + std::string(code));
}

std::string MonitorData(std::string_view words)
{
    // N counts characters, not words: two words of "0000" give "00008" followed by the eight
    // characters.
    return "0" + Hex(static_cast<unsigned>(words.size()), 4) + std::string(words);
}

// 0x1234 becomes "3412"; bits above the sixteenth are dropped.
std::string Word(unsigned value)
{
    return Hex(value & 0xFF, 2) + Hex((value >> 8) & 0xFF, 2);
}

std::string DoubleWord(std::int32_t value)
{
    // Going through the unsigned type keeps the shift below free of sign bits. The low word is
    // sent first, so -2 (FFFFFFFE) becomes "FEFFFFFF".
    const auto bits = static_cast<std::uint32_t>(value);
    return Word(bits & 0xFFFF) + Word(bits >> 16);
}

// --- EngineFixture ---------------------------------------------------------------------------

EngineFixture::EngineFixture() : engine(app, links, [this] { return clock.Now(); })
{
    clock.Set(10, 0, 0);
    engine.SetRecorder(&recorder);
    engine.SetViews(&registry);
    app.m_timeoutSec = 1;
    app.m_retryMax = 2;
}

void EngineFixture::AddStation(int station, int type, std::string_view unitKinds)
{
    StationRecord& record = app.m_stationTable.Record(station, 0);
    record.registered = true;
    record.type = type;
    // Stops at the shorter of the two, so surplus kinds are ignored and units without one keep
    // what the record already holds.
    for (std::size_t u = 0; u < unitKinds.size() && u < record.unitKind.size(); ++u)
        record.unitKind[u] = unitKinds[u];
}

TestView& EngineFixture::OpenView(ViewRole role, int shownStation, int shownUnit)
{
    // Indexed by the role's numeric value, so the order must follow ViewRole. These names are the
    // prefixes seen in the view log.
    static const char* kNames[kViewRoles] = {"monitor", "group", "log", "log2e", "setterm", "setvalue", "connstatus"};
    auto view = std::make_unique<TestView>(kNames[static_cast<int>(role)], viewLog);
    ViewReport report;
    report.windowText = role == ViewRole::Monitor        ? LoadResString(kMonitorTitleString)
                        : role == ViewRole::GroupMonitor ? LoadResString(kGroupMonitorTitleString)
                                                         : QStringLiteral("view");
    report.station = shownStation;
    report.unit = shownUnit;
    registry.Register(role, view.get(), report);
    if (role == ViewRole::Log)
        app.m_logViewOpen = true;
    // The registry was given the raw pointer; ownership stays here. Moving the unique_ptr does not
    // move the view, so that pointer and the returned reference stay valid as the vector grows.
    m_views.push_back(std::move(view));
    return *m_views.back();
}

void EngineFixture::Pass()
{
    engine.ScheduleRequests();
    engine.WriteRecords(engine.TakeRecords());
    // Notices are taken last, so those queued by the two steps before are delivered in this same
    // pass.
    registry.Dispatch(engine.TakeNotices());
}

void EngineFixture::AnswerWith(const std::string& frame, int channel)
{
    links.input.at(static_cast<std::size_t>(channel)).push_back(frame);
    // The answer is received 10 ms after the call and the scheduler runs 40 ms later, which
    // together make one 50 ms step as in RunFor.
    clock.Advance(std::chrono::milliseconds(10));
    Receive();
    clock.Advance(std::chrono::milliseconds(40));
    Pass();
}

void EngineFixture::RunFor(std::chrono::milliseconds span)
{
    constexpr std::chrono::milliseconds kPass(50);
    // A span that is no multiple of 50 ms is rounded up: 120 ms runs three passes and moves the
    // clock by 150 ms.
    for (auto t = std::chrono::milliseconds(0); t < span; t += kPass) {
        clock.Advance(kPass);
        Receive();
        Pass();
    }
}

std::vector<std::string> EngineFixture::TakeSent()
{
    const std::vector<std::string> all = links.SentTexts();
    // m_sentSeen is an index into the full list, so links.sent must only grow; clearing it between
    // calls would leave the index past the end.
    std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(m_sentSeen), all.end());
    m_sentSeen = all.size();
    return fresh;
}

QStringList EngineFixture::TakeViewLog()
{
    QStringList log = viewLog;
    viewLog.clear();
    return log;
}

// --- ServedEngine ----------------------------------------------------------------------

using namespace std::chrono_literals;

// Within a step, answers now due are delivered, the engine receives, the pass runs, and the frames
// it wrote are answered. Even an answer without delay is therefore read one step, 50 ms, later.
// links.meter must stay null here, or each frame would be answered twice.
void ServedEngine::Serve(std::chrono::milliseconds span)
{
    for (auto t = 0ms; t < span; t += 50ms) {
        clock.Advance(50ms);
        m_elapsed += 50ms;
        std::erase_if(m_late, [this](const LateAnswer& late) {
            if (late.due > m_elapsed)
                return false;
            Deliver(late);
            return true;
        });
        Receive();
        const std::size_t before = links.sent.size();
        Pass();
        for (std::size_t i = before; i < links.sent.size(); ++i)
            AnswerFrame(links.sent[i].first, links.sent[i].second);
    }
}

void ServedEngine::AnswerFrame(int channel, const std::string& frame)
{
    const std::string text = frame.substr(0, frame.size() - 3);
    const int station = std::atoi(text.substr(1, 2).c_str());
    if (silent || silentStations.contains(station))
        return;
    // The draw is 0 to 999, so 0 loses nothing, 1000 loses everything and 250 about a quarter. The
    // generator has a fixed seed, so a run repeats. A frame lost here never reaches the meter.
    if (const auto loss = lossPerMille.find(station);
        loss != lossPerMille.end() && std::uniform_int_distribution<int>(0, 999)(m_random) < loss->second)
        return;
    // The meter handles the request before a fault is applied, so a "#MD" hit by Fault::Lost still
    // changes the remembered set.
    std::string answer = meter.AnswerTo(text);
    if (answer.empty() || !ApplyNextFault(station, text, answer))
        return;
    std::string noise;
    if (noisyStations.contains(station)) {
        std::uniform_int_distribution<int> length(1, 12);
        // The range '0' to 'z' contains no CR, so the noise can never complete a line.
        std::uniform_int_distribution<int> byte('0', 'z');
        for (int n = length(m_random); n > 0; --n)
            noise += static_cast<char>(byte(m_random));
    }
    auto late = DelayOf(station, text);
    if (queuePeriod > 0ms) {
        // A converter that passes frames on one at a time.
        m_queueFree = std::max(m_queueFree, m_elapsed) + queuePeriod;
        late = m_queueFree - m_elapsed;
    }
    // A meter answers in the order it was asked.
    auto& lastDue = m_lastDue[station];
    // An answer is never due before the station's previous one: if that is due at 1300, a frame
    // sent at 1100 without delay is answered at 1300 too.
    lastDue = std::max(lastDue, m_elapsed + late);
    const auto link = static_cast<std::size_t>(channel);
    if (lastDue > m_elapsed)
        m_late.push_back({lastDue, link, answer, noise, station});
    else
        Deliver({lastDue, link, answer, noise, station});
}

void ServedEngine::Deliver(const LateAnswer& answer)
{
    links.input.at(answer.channel).push_back(answer.answer);
    links.held.at(answer.channel) += answer.noise;
    // Records the step in which the answer was delivered, so one due at 130 ms is noted as 150.
    answeredAt[answer.station].push_back(m_elapsed);
}

// The first table that lists the station decides: range, command, station, then the common
// lateness. A station in lateCommands answers its other commands without delay, whatever the later
// settings say. The command is the two characters after '#', such as "RD".
std::chrono::milliseconds ServedEngine::DelayOf(int station, const std::string& text)
{
    if (const auto range = lateRanges.find(station); range != lateRanges.end())
        return std::chrono::milliseconds(std::uniform_int_distribution<long>(range->second.first.count(),
                                                                            range->second.second.count())(m_random));
    if (const auto only = lateCommands.find(station); only != lateCommands.end())
        return text.substr(4, 2) == only->second.first ? only->second.second : 0ms;
    return lateStations.contains(station) ? lateStations.at(station) : lateness;
}

void ServedEngine::StartMonitor(int station, int unit, int interval)
{
    app.m_monitoring = true;
    app.m_monitorStation = station;
    app.m_monitorUnit = unit;
    app.m_monitorInterval = interval;
}

void ServedEngine::StartLogging(int shownStation, int interval)
{
    OpenView(ViewRole::Log, shownStation);
    app.m_logging = true;
    app.m_logInterval = interval;
}

void ServedEngine::AddStationsOnTwoLinks(int first, int second)
{
    app.m_netType = NetworkType::Ethernet;
    AddStation(first, StationType::QZ6C);
    AddStation(second, StationType::QZ6C);
    app.m_stationTable.Record(first, 0).group = 0;
    app.m_stationTable.Record(second, 0).group = 1;
    app.m_groups[0].channel = 1;
    app.m_groups[1].channel = 2;
    // FakeLinks starts with every channel open; closing them makes the engine open links 1 and 2
    // itself.
    links.open.fill(false);
}

std::vector<std::string> ServedEngine::Tags() const
{
    std::vector<std::string> tags;
    for (int i = 0; i < app.m_pollQueue.Count(); ++i)
        tags.push_back(app.m_pollQueue.At(i).tag);
    return tags;
}

bool ServedEngine::ApplyNextFault(int station, const std::string& text, std::string& answer)
{
    std::deque<Fault>& faults = stationFaults[station];
    // A fault is used up only by a frame that matches the prefix; other frames pass untouched and
    // leave the queue as it is.
    if (faults.empty() || !text.starts_with(faultPrefix))
        return true;
    const Fault fault = faults.front();
    faults.pop_front();
    switch (fault) {
    case Fault::Lost: return false;
    case Fault::CutBeforeCr: answer.pop_back(); break;
    // Changes the second station digit, 05 to 06 or 09 to 08, and leaves the block check as it was
    // computed for the real station.
    case Fault::OtherStation: answer[2] = answer[2] == '9' ? '8' : static_cast<char>(answer[2] + 1); break;
    // Flips the lowest bit of the last block check character, just before the CR, turning '4' into
    // '5' for example.
    case Fault::BadBlockCheck: answer[answer.size() - 2] ^= 1; break;
    }
    return true;
}

void PutDemandEntry(TinyMeter& meter, int station, int first, int hundredths)
{
    auto& regs = meter.registers[station];
    // Date and time are packed two to a register, high byte first: year and month, day and hour,
    // then the minute. The value follows in hundredths, 11111 for 111.11. A register is sent as 16
    // bits, so it must not exceed 65535.
    regs[first] = 24 << 8 | 5;      // 2024-05
    regs[first + 1] = 1 << 8 | 10;  // day 1, 10:
    regs[first + 2] = 30 << 8;      // :30
    regs[first + 3] = static_cast<unsigned>(hundredths);
    regs[first + 4] = 0;
}

void LogDemandEntries(ServedEngine& f, int station)
{
    PutDemandEntry(f.meter, station, kDailyEntry, 11111);
    PutDemandEntry(f.meter, station, kMonthlyEntry, 22222);
    f.app.m_stationTable.Record(station, 0).demandView.kind = {1004, 1005};
}

std::vector<TimedFrame> ServeAndTime(ServedEngine& f, std::chrono::milliseconds span)
{
    using namespace std::chrono_literals;
    std::vector<TimedFrame> frames;
    // Serving one step at a time lets each frame be stamped with the end of its own step: one sent
    // in the third step gets 150. Elapsed runs on from earlier Serve calls, so the times do not
    // restart at 0 here.
    for (auto t = 0ms; t < span; t += 50ms) {
        const std::size_t before = f.links.sent.size();
        f.Serve(50ms);
        for (std::size_t i = before; i < f.links.sent.size(); ++i) {
            const std::string& frame = f.links.sent[i].second;
            frames.push_back({frame.substr(0, frame.size() - 3), static_cast<long>(f.Elapsed().count())});
        }
    }
    return frames;
}
