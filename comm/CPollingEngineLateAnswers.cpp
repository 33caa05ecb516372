#include "comm/CPollingEngine.h"

#include "comm/AnswerFit.h"
#include "comm/CycleTiming.h"
#include "comm/ICommLinks.h"
#include "model/COrdovaApp.h"

#include <algorithm>
#include <utility>

// Answers carry no register address, and on a half-duplex line a late
// answer occupies the wire. So once a request has timed out, nothing else
// goes out until its answer has come (it is that request's own, however
// late) or its station is known to be silent. The answer time measured so
// tells how long the station's later requests wait, so that a late meter
// costs the line its own lateness per request and no more.

namespace {

constexpr long kMsPerSecond = 1000;

// How much longer than its answer time a late station is waited for.
long MarginOf(long answerMs)
{
    return std::max(CPollingEngine::kAnswerMarginMs, answerMs / 4);
}

// How long after its frame went out an answer may still come.
long AnswerWindowAt(int timeoutSec)
{
    return static_cast<long>(CPollingEngine::kAnswerWindowTimeOuts) * std::max(1, timeoutSec) * kMsPerSecond;
}

}  // namespace

long CPollingEngine::LongestRequestMs(int timeoutSec, int retryMax)
{
    const long window = AnswerWindowAt(timeoutSec);
    const long sends = static_cast<long>(kMemoryInitRounds) * (std::max(0, retryMax) + 1);
    // Each send waits a window at the most; the last one's late answer is
    // held for until its window ends, and answers owed to the others once
    // the request ended at most one window more.
    return (sends + 1) * window + kQuietGuardMs;
}

long CPollingEngine::AnswerWindowMs() const
{
    return AnswerWindowAt(m_app.m_timeoutSec);
}

long CPollingEngine::LearnedWaitMs(int station) const
{
    if (!StationTable::IsStation(station) || m_knownSilent[static_cast<std::size_t>(station)])
        return 0;
    const long answerMs = m_app.m_lateAnswerMs[static_cast<std::size_t>(station)];
    return answerMs > 0 ? std::min(answerMs + MarginOf(answerMs), AnswerWindowMs()) : 0;
}

bool CPollingEngine::HasTimedOut(const SystemTime& now) const
{
    const SystemTime& sent = m_app.m_requestTime;
    return WholeSecondsSince(sent, now) > m_app.m_timeoutSec
           && MillisecondsSince(sent, now) >= LearnedWaitMs(m_requestStation);
}

bool CPollingEngine::AreBytesArriving(const SystemTime& now) const
{
    return !m_app.m_responseText.empty() && !m_bytesAt.IsZero() && MillisecondsSince(m_bytesAt, now) < kQuietGuardMs;
}

void CPollingEngine::NoteAttemptSent(const SystemTime& now)
{
    // More than any request sends (its resends, the rounds of a memory
    // initialisation): the oldest are let go.
    constexpr std::size_t kMaxSends = 16;
    if (m_owedAttempts.size() >= kMaxSends)
        m_owedAttempts.erase(m_owedAttempts.begin());
    m_owedAttempts.push_back(now);
    m_bytesAt = SystemTime{};
}

void CPollingEngine::NoteAttemptAnswered(const SystemTime& now)
{
    const SystemTime answered = m_app.m_answerTime.IsZero() ? now : m_app.m_answerTime;
    NoteStationHeard(m_requestStation, answered);
    m_answeredSendAt = SystemTime{};
    if (m_owedAttempts.empty())
        return;
    m_answeredSendAt = m_owedAttempts.front();
    m_owedAttempts.erase(m_owedAttempts.begin());
    // With no other send's answer to come, the time is the answer's own;
    // otherwise the answers still owed tell which send it answered.
    if (m_owedAttempts.empty())
        NoteAnswerTime(m_requestStation, MillisecondsSince(m_answeredSendAt, answered));
}

bool CPollingEngine::BeginLateHold()
{
    const int channel = m_requestChannel;
    // Nothing can come on a closed link, nor to a request to all stations,
    // which no meter answers; a meter known to be silent costs its time-out
    // and no more.
    if (channel < 0 || !m_links.IsOpen(channel) || m_owedAttempts.empty() || !StationTable::IsStation(m_requestStation))
        return false;
    if (IsSilentNow(m_requestStation) && !m_heardSinceSend)
        return false;
    m_lateHold = true;
    return true;
}

bool CPollingEngine::HasLateHoldEnded(const SystemTime& now)
{
    if (m_requestChannel < 0 || !m_links.IsOpen(m_requestChannel))
        return true;
    if (AreBytesArriving(now))
        return false;
    const SystemTime& lastSend = m_owedAttempts.empty() ? m_app.m_requestTime : m_owedAttempts.back();
    if (MillisecondsSince(lastSend, now) < AnswerWindowMs())
        return false;
    if (StationTable::IsStation(m_requestStation) && !m_heardSinceSend) {
        const auto station = static_cast<std::size_t>(m_requestStation);
        m_knownSilent[station] = true;
        m_app.m_lateAnswerMs[station] = 0;
    }
    return true;
}

// The answer taken came while answers to the request's other sends were
// still owed. Were it the oldest send's answer, the others' would follow it
// as their sends followed that one; the line is held that long, with the
// margin of the answer time.
void CPollingEngine::HoldForOwedAnswers(const SystemTime& now)
{
    m_lateHold = false;
    if (m_owedAttempts.empty())
        return;
    const SystemTime answered = m_app.m_answerTime.IsZero() ? now : m_app.m_answerTime;
    BeginOwedAnswers(m_requestChannel, static_cast<int>(m_owedAttempts.size()), answered);
    m_owed.lastSendMs = MillisecondsSince(m_owedAttempts.back(), answered);
    m_owed.answerMs = m_answeredSendAt.IsZero() ? m_owed.lastSendMs : MillisecondsSince(m_answeredSendAt, answered);
    const long spread = m_owed.answerMs - m_owed.lastSendMs;
    m_owed.holdMs = std::min(spread + MarginOf(m_owed.answerMs), AnswerWindowMs());
    m_owedAttempts.clear();
}

// A request that left before its answer came (its view stopped) may still
// be answered: the line is held for that answer as after a time-out.
void CPollingEngine::HoldForCancelledRequest(const SystemTime& now)
{
    m_lateHold = false;
    const int count = static_cast<int>(m_owedAttempts.size());
    const SystemTime lastSend = count > 0 ? m_owedAttempts.back() : now;
    m_owedAttempts.clear();
    const int channel = m_requestChannel;
    if (count == 0 || channel < 0 || !m_links.IsOpen(channel) || IsSilentNow(m_requestStation))
        return;
    const long waitMs = AnswerWindowMs();
    const long waited = MillisecondsSince(lastSend, now);
    if (waited >= waitMs)
        return;
    BeginOwedAnswers(channel, count, now);
    m_owed.holdMs = waitMs - waited;
}

void CPollingEngine::BeginOwedAnswers(int channel, int count, const SystemTime& since)
{
    m_owed = OwedAnswers{};
    m_owed.station = m_requestStation;
    m_owed.channel = channel;
    m_owed.count = count;
    m_owed.since = since;
}

void CPollingEngine::TakeOwedBytes(const std::string& bytes, const SystemTime& now)
{
    const int channel = m_owed.channel;
    if (channel >= 0 && channel < kLinkCount)
        NoteStrayBytes(channel, now);
    m_owed.line += bytes;
    if (bytes.back() != '\r')
        return;
    const std::string line = std::exchange(m_owed.line, {});
    const std::optional<int> station = AnswerStation(line);
    if (station && *station != m_owed.station) {
        NoteStationHeard(*station, now);
        return;
    }
    // The station's, or garbled on the way: one of the answers owed.
    NoteStationHeard(m_owed.station, now);
    if (--m_owed.count == 0)
        EndOwedAnswers(true);
}

void CPollingEngine::EndOwedAnswers(bool allCame)
{
    // Every answer owed came: the one taken was the oldest send's. None
    // came: it was the last send's, and the others were lost.
    const long answerMs = allCame ? m_owed.answerMs : m_owed.lastSendMs;
    if (answerMs >= 0)
        NoteAnswerTime(m_owed.station, answerMs);
    m_owed = OwedAnswers{};
}

void CPollingEngine::NoteAnswerTime(int station, long ms)
{
    if (!StationTable::IsStation(station))
        return;
    const long timeoutMs = static_cast<long>(m_app.m_timeoutSec) * kMsPerSecond;
    m_app.m_lateAnswerMs[static_cast<std::size_t>(station)] = ms > timeoutMs ? ms : 0;
}

void CPollingEngine::NoteStationHeard(int station, const SystemTime& now)
{
    if (!StationTable::IsStation(station))
        return;
    m_knownSilent[static_cast<std::size_t>(station)] = false;
    if (station == m_app.m_awaitedStation)
        m_app.m_awaitedSince = now;
}

bool CPollingEngine::IsSilentNow(int station) const
{
    if (StationTable::IsStation(station) && m_knownSilent[static_cast<std::size_t>(station)])
        return true;
    // Another station of the line stayed silent through its hold and nothing
    // was heard on the line since: most likely the line itself is dead.
    const int channel = m_requestChannel;
    return channel >= 0 && channel < kLinkCount && m_linkSilence[static_cast<std::size_t>(channel)].silentPolls > 0
           && !m_heardSinceSend;
}

bool CPollingEngine::CanSend(const ZenalinkRequest& request, const SystemTime& now)
{
    if (!m_owedAttempts.empty())
        HoldForCancelledRequest(now);
    return m_owed.count == 0 && IsLineQuiet(request.channel, now);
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
        NoteStrayBytes(channel, now);
        if (const std::optional<int> station = AnswerStation(bytes))
            NoteStationHeard(*station, now);
    }
    // A line without its CR yet is an answer still arriving: a frame sent
    // now would go out into it.
    if (m_links.HoldsPartialLine(channel))
        NoteStrayBytes(channel, now);
}

void CPollingEngine::NoteStrayBytes(int channel, const SystemTime& now)
{
    m_strayAt[static_cast<std::size_t>(channel)] = now;
    m_linkSilence[static_cast<std::size_t>(channel)] = LinkSilence{};
}
