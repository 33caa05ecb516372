#include "comm/CPollingEngine.h"

#include "comm/AnswerFields.h"
#include "comm/AnswerFit.h"
#include "comm/CycleTiming.h"
#include "comm/ICommLinks.h"
#include "model/COrdovaApp.h"

#include <algorithm>
#include <utility>

// Answers carry no register address. A request waits its time-out (or a
// late station's own answer time) and is sent again or fails as the
// time-outs say; the line is never held for an answer after that. Whatever
// comes later is placed by the answer ledger with the send it answers, so
// that it is never taken for another request, and teaches the station's
// answer time: its later requests wait that long.

namespace {

constexpr long kMsPerSecond = 1000;
// A send waits its time-out, counted in whole seconds: up to a second more.
constexpr long kWholeSecondsSlackMs = 1000;

}  // namespace

long CPollingEngine::LongestRequestMs(int timeoutSec, int retryMax, long answerMs)
{
    const long timeoutWait = (static_cast<long>(std::max(1, timeoutSec))) * kMsPerSecond + kWholeSecondsSlackMs;
    const long lateWait = answerMs > 0 ? answerMs + AnswerLedger::MarginOf(answerMs) : 0;
    const long sendWait = std::max(timeoutWait, lateWait) + kQuietGuardMs;
    const long sends = static_cast<long>(kMemoryInitRounds) * (std::max(0, retryMax) + 1);
    // A line of the station held back undecided waits at most two answer
    // times more: it may be checked twice.
    return (sends + 2) * sendWait;
}

bool CPollingEngine::HasTimedOut(const SystemTime& now) const
{
    const SystemTime& sent = m_app.m_requestTime;
    return WholeSecondsSince(sent, now) > m_app.m_timeoutSec
           && MillisecondsSince(sent, now) >= m_ledger.WaitMs(m_requestStation, m_app.m_requestText);
}

bool CPollingEngine::AreBytesArriving(const SystemTime& now) const
{
    return !m_app.m_responseText.empty() && !m_bytesAt.IsZero() && MillisecondsSince(m_bytesAt, now) < kQuietGuardMs;
}

bool CPollingEngine::IsOwnAnswer(const std::string& answer, const SystemTime& now)
{
    const SystemTime at = m_app.m_answerTime.IsZero() ? now : m_app.m_answerTime;
    const int timeoutSec = m_app.m_timeoutSec;
    const std::optional<int> station = AnswerStation(answer);
    if (station)
        NoteStationHeard(*station, at);
    const AnswerLedger::Verdict verdict = m_ledger.Place(answer, m_requestChannel, at, m_requestId, timeoutSec);
    const AnswerFit fit = CheckAnswerFit(answer, m_app.m_requestText);
    if (verdict == AnswerLedger::Verdict::Own || (verdict == AnswerLedger::Verdict::Unknown && fit == AnswerFit::Fits))
        return true;
    if (verdict == AnswerLedger::Verdict::Unknown && fit == AnswerFit::Garbled) {
        // The station answered, but nothing can be taken: when the answer
        // was the request's own, the attempt failed.
        if (m_ledger.NoteUnreadableAnswer(answer, m_requestStation, m_requestChannel, m_requestId))
            RefuseAnswer();
        else
            DiscardAnswer();
        return false;
    }
    // A stray, another station's line, or one held back: the request waits on.
    DiscardAnswer();
    return false;
}

void CPollingEngine::SettleHeldLineIfFollowed()
{
    const std::string& bytes = m_app.m_responseText;
    if (bytes.empty() || !m_ledger.IsUndecided() || m_ledger.UndecidedChannel() != m_requestChannel)
        return;
    // After a check went out, the line that follows is placed: it may be the check's answer.
    if (m_ledger.IsChecking())
        return;
    // Bytes of the station (or bytes that name none yet) followed the line
    // held back, a whole line or one whose CR may never come: the held one
    // answered an older send, and these answer a later one.
    const std::optional<int> station = DecimalAt(bytes, kAnswerStationPos, kAnswerStationDigits);
    if (!station || *station == m_ledger.UndecidedStation())
        m_ledger.SettleAsStray(m_app.m_timeoutSec);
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
        }
    }
    for (int station = StationTable::kFirstStation; station <= StationTable::kLastStation; ++station) {
        const auto index = static_cast<std::size_t>(station);
        const long answerMs = m_ledger.LongestAnswerMs(station);
        if (answerMs != m_syncedLateMs[index])
            m_app.m_lateAnswerMs[index] = m_syncedLateMs[index] = answerMs;
    }
}

bool CPollingEngine::CanSend(const ZenalinkRequest& request, const SystemTime& now)
{
    return !m_ledger.IsUndecided() && IsLineQuiet(request.channel, now);
}

bool CPollingEngine::IsLineQuiet(int channel, const SystemTime& now)
{
    if (channel < 0 || channel >= kLinkCount || !m_links.IsOpen(channel))
        return true;
    DrainStrays(channel, now);
    const auto index = static_cast<std::size_t>(channel);
    const SystemTime& strayAt = m_strayAt[index];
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

void CPollingEngine::GiveUpPartialAnswer()
{
    std::string& bytes = m_app.m_responseText;
    if (!m_app.m_responseComplete && !bytes.empty())
        m_ledger.NoteCutAnswer(bytes, m_requestChannel);
    bytes.clear();
    m_app.m_responseComplete = false;
}

void CPollingEngine::GiveUpStrayLine(int channel, const std::string& bytes)
{
    if (channel < 0 || channel >= kLinkCount)
        return;
    std::string& line = m_strayLine[static_cast<std::size_t>(channel)];
    line += bytes;
    m_ledger.NoteCutAnswer(line, channel);
    line.clear();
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
    // Longer than any answer: what came is no line of a meter.
    constexpr std::size_t kLongestLine = 512;
    line += bytes;
    if (line.size() > kLongestLine)
        line.clear();
    if (line.empty() || line.back() != '\r')
        return;
    const std::string whole = std::exchange(line, {});
    if (const std::optional<int> station = AnswerStation(whole))
        NoteStationHeard(*station, now);
    m_ledger.Place(whole, channel, now, -1, m_app.m_timeoutSec);
}
