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
    if (whileOpening)
        whileOpening();
    const int result = openResult.at(static_cast<std::size_t>(channel));
    if (result == 0)
        open.at(static_cast<std::size_t>(channel)) = true;
    return result;
}

int FakeLinks::Write(int channel, const std::string& frame)
{
    sent.emplace_back(channel, frame);
    if (meter) {
        const std::string answer = meter->AnswerTo(frame.substr(0, frame.size() - 3));
        if (!answer.empty())
            input.at(static_cast<std::size_t>(channel)).push_back(answer);
    }
    return 0;
}

int FakeLinks::ReadLine(int channel, std::string& bytes)
{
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
    const int station = std::stoi(text.substr(1, 2));
    const std::string command = text.substr(3);
    if (command.starts_with("#MDFFFFFF")) {
        m_setSize[station] = 0;
        return Answer(station, "MD");
    }
    if (command.starts_with("#MD")) {
        m_setSize[station] = static_cast<int>(std::count(command.begin() + 3, command.end(), 'D'));
        return Answer(station, "MD");
    }
    if (command.starts_with("#MG")) {
        const auto forced = monitorLengthOverride.find(station);
        const int length = forced != monitorLengthOverride.end() ? forced->second : m_setSize[station] * 4;
        return Answer(station, "MG", MonitorData(std::string(static_cast<std::size_t>(length), '0')));
    }
    if (command.starts_with("#RDD")) {
        const int first = std::stoi(command.substr(4, 5));
        const int last = std::stoi(command.substr(9, 5));
        std::string data;
        for (int reg = first; reg <= last; ++reg)
            data += Word(registers[station][reg]);
        return Answer(station, "RD", data);
    }
    if (command.starts_with("#WDD"))
        return Answer(station, "WD");
    if (command.starts_with("#RT"))
        return Answer(station, "RT", "9913");
    return {};
}

// --- ManualClock ---------------------------------------------------------------------

void ManualClock::Set(int hour, int minute, int second, int millisecond)
{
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
    m_log << QStringLiteral("%1:%2:%3").arg(m_name).arg(message - kWmUser).arg(wParam);
}

void TestView::ShowNewRecord(int station)
{
    m_log << QStringLiteral("%1:ShowNewRecord:%2").arg(m_name).arg(station);
}

void TestView::AppendRecord(const QString& row)
{
    m_log << QStringLiteral("%1:AppendRecord:%2").arg(m_name, row);
}

void TestView::StoreItemValue(int unit, int item, const QString& text)
{
    m_log << QStringLiteral("%1:StoreItemValue:%2:%3:%4").arg(m_name).arg(unit).arg(item).arg(text);
}

void TestView::StoreUnitKinds(int station, const std::array<int, 8>& kinds)
{
    QString text;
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
    return "0" + Hex(static_cast<unsigned>(words.size()), 4) + std::string(words);
}

std::string Word(unsigned value)
{
    return Hex(value & 0xFF, 2) + Hex((value >> 8) & 0xFF, 2);
}

std::string DoubleWord(std::int32_t value)
{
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
    for (std::size_t u = 0; u < unitKinds.size() && u < record.unitKind.size(); ++u)
        record.unitKind[u] = unitKinds[u];
}

TestView& EngineFixture::OpenView(ViewRole role, int shownStation, int shownUnit)
{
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
    m_views.push_back(std::move(view));
    return *m_views.back();
}

void EngineFixture::Pass()
{
    engine.ScheduleRequests();
    engine.WriteRecords(engine.TakeRecords());
    registry.Dispatch(engine.TakeNotices());
}

void EngineFixture::AnswerWith(const std::string& frame, int channel)
{
    links.input.at(static_cast<std::size_t>(channel)).push_back(frame);
    clock.Advance(std::chrono::milliseconds(10));
    Receive();
    clock.Advance(std::chrono::milliseconds(40));
    Pass();
}

void EngineFixture::RunFor(std::chrono::milliseconds span)
{
    constexpr std::chrono::milliseconds kPass(50);
    for (auto t = std::chrono::milliseconds(0); t < span; t += kPass) {
        clock.Advance(kPass);
        Receive();
        Pass();
    }
}

std::vector<std::string> EngineFixture::TakeSent()
{
    const std::vector<std::string> all = links.SentTexts();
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
