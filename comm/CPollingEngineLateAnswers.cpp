#include "comm/CPollingEngine.h"

#include "comm/AnswerFields.h"
#include "comm/AnswerFit.h"
#include "comm/CycleTiming.h"
#include "comm/ICommLinks.h"
#include "comm/ZenalinkFrames.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"

#include <algorithm>
#include <utility>

// Answers carry no register address. A request waits its time-out (or a
// late station's answer time) and is sent again or fails as the time-outs
// say; the line is never held for an answer after that. Whatever comes
// later is placed by the answer ledger with the send it answers, by the
// order in which the meter answers, so that it is never taken for another
// request; a station that may still answer a send of a request that ended
// is brought back in step by a model-code read before it gets a request
// whose answer would look alike.

namespace {

constexpr long kMsPerSecond = 1000;
// A send waits its time-out, counted in whole seconds: up to a second more.
constexpr long kWholeSecondsSlackMs = 1000;
// Longer than any answer: what came is no line of a meter.
constexpr std::size_t kLongestLine = 512;
constexpr char kAnswerStart = '%';

}  // namespace

long CPollingEngine::LongestRequestMs(int timeoutSec, int retryMax, long answerMs)
{
    const long timeoutWait = (static_cast<long>(std::max(1, timeoutSec))) * kMsPerSecond + kWholeSecondsSlackMs;
    const long lateWait = answerMs > 0 ? answerMs + AnswerLedger::MarginOf(answerMs) : 0;
    const long sendWait = std::max(timeoutWait, lateWait) + kQuietGuardMs;
    // A model-code read may go first with its resends; a memory
    // initialisation gets rounds of them.
    const long sends = static_cast<long>(kMemoryInitRounds + 1) * (std::max(0, retryMax) + 1);
    return sends * sendWait;
}

bool CPollingEngine::HasTimedOut(const SystemTime& now) const
{
    const SystemTime& sent = m_app.m_requestTime;
    return WholeSecondsSince(sent, now) > m_app.m_timeoutSec
           && MillisecondsSince(sent, now) >= m_ledger.WaitMs(m_requestStation, m_app.m_requestText, m_app.m_timeoutSec);
}

bool CPollingEngine::AreBytesArriving(const SystemTime& now) const
{
    return !m_bytesAt.IsZero() && MillisecondsSince(m_bytesAt, now) < kQuietGuardMs;
}

bool CPollingEngine::IsOwnAnswer(const std::string& answer, const SystemTime& now)
{
    const SystemTime at = m_app.m_answerTime.IsZero() ? now : m_app.m_answerTime;
    if (const std::optional<int> station = AnswerStation(answer))
        NoteStationHeard(*station, at);
    const bool anyFitAnswers = m_stepRead || IsModelCodeRead(m_app.m_requestText);
    const AnswerLedger::Verdict verdict =
        m_ledger.Place(answer, m_requestChannel, at, m_requestId, m_app.m_timeoutSec, anyFitAnswers);
    if (verdict == AnswerLedger::Verdict::Own)
        return true;
    // The station answered, but nothing can be taken: when the line was the
    // request's own, its attempt failed.
    using Unreadable = AnswerLedger::Unreadable;
    const Unreadable unreadable = verdict == AnswerLedger::Verdict::Unknown
                                      ? m_ledger.NoteUnreadableAnswer(answer, m_requestStation, m_requestChannel, m_requestId)
                                      : Unreadable::Nothing;
    if (unreadable != Unreadable::Nothing) {
        if (unreadable == Unreadable::SendKept)
            ++m_keptRefusals;
        RefuseAnswer();
        return false;
    }
    // A stray, or a line that answers nothing owed: the request waits on.
    DiscardAnswer();
    return false;
}

void CPollingEngine::NoteStationHeard(int station, const SystemTime& now)
{
    if (StationTable::IsStation(station) && station == m_app.m_awaitedStation)
        m_app.m_awaitedSince = now;
}

void CPollingEngine::SyncLedger()
{
    for (int channel = 0; channel < kLinkCount; ++channel) {
        if (!m_links.IsOpen(channel)) {
            m_ledger.DropChannel(channel);
            m_strayLine[static_cast<std::size_t>(channel)].clear();
            m_partialLine[static_cast<std::size_t>(channel)].clear();
        }
    }
    for (int station = StationTable::kFirstStation; station <= StationTable::kLastStation; ++station) {
        const auto index = static_cast<std::size_t>(station);
        const long answerMs = m_ledger.LateAnswerMs(station, m_app.m_timeoutSec);
        if (answerMs != m_syncedLateMs[index])
            m_app.m_lateAnswerMs[index] = m_syncedLateMs[index] = answerMs;
    }
}

// --- Bringing a station back in step ------------------------------------------------------

void CPollingEngine::SendOrBringInStep(const ZenalinkRequest& request, const SystemTime& now)
{
    const std::optional<ZenalinkRequest> stepRead = StepReadFor(request);
    m_stepRead = stepRead.has_value();
    Send(stepRead.value_or(request), now);
}

// A station that failed is tried again with a step read. One that may still
// answer a send of a request that ended with a line like the request's own
// gets a step read first whose answer settles that send: a line is placed
// with the oldest owed send it fits, and settles every send before it. A
// read whose form no owed send has settles them all; where every form is
// owed (tries while a meter was off), the one whose oldest owed send stands
// furthest on is sent, if that is at or after the request's owed one. Where
// none would settle it, the request itself goes: its line goes to the older
// send, settling what stood before it, and the request waits on for its own.
std::optional<ZenalinkRequest> CPollingEngine::StepReadFor(const ZenalinkRequest& request) const
{
    const int station = request.station;
    if (!request.awaitAnswer || !StationTable::IsStation(station) || IsModelCodeRead(request.text))
        return std::nullopt;
    const bool failed = m_app.m_stationTable.Record(station, 0).connState == ConnState::Failed;
    const std::optional<std::size_t> owed = m_ledger.OldestOwedLike(station, request.channel, request.text);
    if (!failed && !owed)
        return std::nullopt;
    std::optional<ZenalinkRequest> best;
    std::size_t bestOwed = 0;
    for (const ZenalinkRequest& read : BuildStepReads(request)) {
        const std::optional<std::size_t> readOwed = m_ledger.OldestOwedLike(station, request.channel, read.text);
        if (!readOwed)
            return read;
        if (!best || *readOwed > bestOwed) {
            best = read;
            bestOwed = *readOwed;
        }
    }
    return failed || bestOwed >= *owed ? best : std::nullopt;
}

void CPollingEngine::EndStepRead(int station)
{
    MarkConnected(station);
    m_app.m_responseText.clear();
}

// --- The line between requests ------------------------------------------------------------

bool CPollingEngine::CanSend(const ZenalinkRequest& request, const SystemTime& now)
{
    return IsLineQuiet(request.channel, now);
}

bool CPollingEngine::IsLineQuiet(int channel, const SystemTime& now)
{
    if (channel < 0 || channel >= kLinkCount || !m_links.IsOpen(channel))
        return true;
    DrainStrays(channel, now);
    const SystemTime& strayAt = m_strayAt[static_cast<std::size_t>(channel)];
    return strayAt.IsZero() || MillisecondsSince(strayAt, now) >= kQuietGuardMs;
}

void CPollingEngine::DrainStrays(int channel, const SystemTime& now)
{
    // More than any line holds between two requests; a link that never
    // stops sending must not keep the pass here.
    constexpr int kMaxReads = 16;
    for (int read = 0; read < kMaxReads; ++read) {
        std::string bytes;
        const int result = m_links.ReadLine(channel, bytes);
        if (bytes.empty()) {
            if (result != 0)
                return;
            break;
        }
        if (result != 0) {
            // The bytes of a failed read are dropped, and the line they end.
            NoteStrayBytes(channel, now);
            GiveUpStrayLine(channel, bytes);
            continue;
        }
        TakeStrayBytes(channel, bytes, now);
    }
    // Bytes without their CR are a line still arriving while more of them
    // come; once the line has been quiet for the guard they are given up,
    // before any later line is placed: the send they answered is settled in
    // its turn.
    const auto index = static_cast<std::size_t>(channel);
    if (NotePartialLine(channel))
        NoteStrayBytes(channel, now);
    else if (!m_partialLine[index].empty() && IsQuietSince(channel, now))
        GiveUpStrayLine(channel, TakePartialLine(channel));
    if (!m_strayLine[index].empty() && IsQuietSince(channel, now))
        GiveUpStrayLine(channel, {});
}

bool CPollingEngine::NotePartialLine(int channel)
{
    std::string partial = m_links.PartialLine(channel);
    std::string& seen = m_partialLine[static_cast<std::size_t>(channel)];
    if (partial == seen)
        return false;
    seen = std::move(partial);
    return !seen.empty();
}

std::string CPollingEngine::TakePartialLine(int channel)
{
    std::string bytes = std::exchange(m_partialLine[static_cast<std::size_t>(channel)], {});
    m_links.DiscardInput(channel);
    return bytes;
}

bool CPollingEngine::IsQuietSince(int channel, const SystemTime& now) const
{
    const SystemTime& strayAt = m_strayAt[static_cast<std::size_t>(channel)];
    return strayAt.IsZero() || MillisecondsSince(strayAt, now) >= kQuietGuardMs;
}

void CPollingEngine::NoteStrayBytes(int channel, const SystemTime& now)
{
    m_strayAt[static_cast<std::size_t>(channel)] = now;
    m_linkSilence[static_cast<std::size_t>(channel)] = LinkSilence{};
}

bool CPollingEngine::GiveUpPartialAnswer()
{
    std::string& bytes = m_app.m_responseText;
    bool own = false;
    if (!m_app.m_responseComplete && !bytes.empty())
        own = m_ledger.NoteCutAnswer(bytes, m_requestChannel, m_requestId);
    bytes.clear();
    m_app.m_responseComplete = false;
    return own;
}

// The answer of the request in flight stopped without its CR, as bytes the
// link handed out or as bytes it holds back: once no byte has come for the
// guard, the answer was cut, and the send it answers owes nothing more.
void CPollingEngine::GiveUpCutAnswer(const SystemTime& now)
{
    if (!m_app.m_awaitingAnswer || m_app.m_responseComplete || m_requestChannel < 0
        || m_requestChannel >= kLinkCount || !m_links.IsOpen(m_requestChannel))
        return;
    if (NotePartialLine(m_requestChannel))
        m_bytesAt = now;
    const bool held = !m_partialLine[static_cast<std::size_t>(m_requestChannel)].empty();
    if ((m_app.m_responseText.empty() && !held) || AreBytesArriving(now))
        return;
    if (held)
        m_app.m_responseText += TakePartialLine(m_requestChannel);
    if (GiveUpPartialAnswer())
        m_answerRefused = true;
}

void CPollingEngine::GiveUpStrayLine(int channel, const std::string& bytes)
{
    if (channel < 0 || channel >= kLinkCount)
        return;
    std::string& line = m_strayLine[static_cast<std::size_t>(channel)];
    line += bytes;
    m_ledger.NoteCutAnswer(line, channel, -1);
    line.clear();
}

// Every answer starts with "%", which stands nowhere else in one: bytes
// before a "%" further on were a line whose CR never came.
std::string CPollingEngine::TakeCutLine(std::string& bytes)
{
    const std::size_t next = bytes.find(kAnswerStart, 1);
    if (next == std::string::npos)
        return {};
    std::string cut = bytes.substr(0, next);
    bytes.erase(0, next);
    return cut;
}

void CPollingEngine::TakeStrayBytes(int channel, const std::string& bytes, const SystemTime& now)
{
    if (channel < 0 || channel >= kLinkCount || bytes.empty())
        return;
    const auto index = static_cast<std::size_t>(channel);
    // A line whose rest did not follow within the guard never ends.
    if (!m_strayAt[index].IsZero() && MillisecondsSince(m_strayAt[index], now) >= kQuietGuardMs)
        GiveUpStrayLine(channel, {});
    NoteStrayBytes(channel, now);
    std::string& line = m_strayLine[index];
    line += bytes;
    if (const std::string cut = TakeCutLine(line); !cut.empty())
        GiveUpStrayLine(channel, cut);
    if (line.size() > kLongestLine)
        line.clear();
    if (line.empty() || line.back() != '\r')
        return;
    const std::string whole = std::exchange(line, {});
    if (const std::optional<int> station = AnswerStation(whole))
        NoteStationHeard(*station, now);
    m_ledger.Place(whole, channel, now, -1, m_app.m_timeoutSec);
}
