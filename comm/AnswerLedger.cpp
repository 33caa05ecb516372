#include "comm/AnswerLedger.h"

#include "comm/AnswerFields.h"
#include "comm/AnswerFit.h"
#include "comm/CycleTiming.h"

#include <algorithm>

namespace {

constexpr long kMsPerSecond = 1000;
// The command letters stand after "%", the station and "#".
constexpr std::size_t kCommandPos = 4;
constexpr std::size_t kCommandChars = 2;
// The commands whose answers are told apart; any other shares the last row.
constexpr std::string_view kKeptCommands[] = {"RD", "WD", "MD", "MG", "RT"};

long TimeoutMs(int timeoutSec)
{
    return static_cast<long>(timeoutSec) * kMsPerSecond;
}

std::string_view CommandOf(std::string_view request)
{
    return request.size() >= kCommandPos + kCommandChars ? request.substr(kCommandPos, kCommandChars)
                                                         : std::string_view{};
}

// Two requests of one station whose sound answers cannot be told apart.
bool AnswersLookAlike(std::string_view request, std::string_view other)
{
    return CommandOf(request) == CommandOf(other) && AnswerDataLength(request) == AnswerDataLength(other);
}

// The echo of a line whose status is that of a normal answer; empty otherwise.
std::string_view EchoOf(std::string_view line)
{
    const bool normal = line.size() >= kCommandPos + kCommandChars && line[kCommandPos - 1] == kNormalAnswer;
    return normal ? line.substr(kCommandPos, kCommandChars) : std::string_view{};
}

}  // namespace

static_assert(std::size(kKeptCommands) < 6, "a row for the other commands");

long AnswerLedger::MarginOf(long answerMs)
{
    return std::max(kMarginMs, answerMs / 4);
}

std::size_t AnswerLedger::CommandIndex(std::string_view request)
{
    const auto found = std::find(std::begin(kKeptCommands), std::end(kKeptCommands), CommandOf(request));
    return static_cast<std::size_t>(found - std::begin(kKeptCommands));
}

void AnswerLedger::NoteSent(int station, int channel, std::string_view request, long requestId, const SystemTime& at)
{
    if (!StationTable::IsStation(station))
        return;
    Station& s = StationOf(station);
    // The longest wait goes to the next request only: its answer, or its
    // time-out, tells the rest.
    if (s.unsureMs > 0 && s.unsureRequest == 0)
        s.unsureRequest = requestId;
    else if (s.unsureMs > 0 && s.unsureRequest != requestId)
        s.unsureMs = 0;
    std::deque<Send>& owed = s.owed;
    owed.push_back({channel, std::string(request), requestId, at});
    if (owed.size() > kMaxOwedSends)
        owed.pop_front();
}

std::vector<std::size_t> AnswerLedger::Fits(const Station& s, std::string_view line, int channel)
{
    std::vector<std::size_t> fits;
    for (std::size_t i = 0; i < s.owed.size(); ++i)
        if (s.owed[i].channel == channel && CheckAnswerFit(line, s.owed[i].request) == AnswerFit::Fits)
            fits.push_back(i);
    return fits;
}

AnswerLedger::Verdict AnswerLedger::Place(std::string_view line, int channel, const SystemTime& at, long requestId,
                                          int timeoutSec, bool anyFitAnswers)
{
    const std::optional<int> station = AnswerStation(line);
    if (!station || !StationTable::IsStation(*station))
        return Verdict::Unknown;
    Station& s = StationOf(*station);
    const std::vector<std::size_t> fits = Fits(s, line, channel);
    if (fits.empty())
        return Verdict::Unknown;
    const std::size_t oldest = fits.front();
    const bool own = s.owed[oldest].requestId == requestId || (anyFitAnswers && FitsRequest(s, fits, requestId));
    Learn(s, fits, at, timeoutSec);
    Settle(s, oldest);
    return own ? Verdict::Own : Verdict::Stray;
}

bool AnswerLedger::FitsRequest(const Station& s, const std::vector<std::size_t>& fits, long requestId)
{
    return requestId >= 0
           && std::any_of(fits.begin(), fits.end(), [&](std::size_t i) { return s.owed[i].requestId == requestId; });
}

void AnswerLedger::Settle(Station& s, std::size_t index)
{
    const int channel = s.owed[index].channel;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < s.owed.size(); ++i) {
        const bool settled = i <= index && s.owed[i].channel == channel;
        if (!settled)
            s.owed[kept++] = s.owed[i];
    }
    s.owed.resize(kept);
}

// A line that can answer one send only measures the station. One that may
// answer any of several took at least as long as since the newest of them,
// and at most as long as since the oldest: where all are sends of one
// request, that longest time is waited for once, so that the next answer
// measures it; where they are model-code reads of several requests (tries
// while the station did not answer), only the least is sure.
void AnswerLedger::Learn(Station& s, const std::vector<std::size_t>& fits, const SystemTime& at, int timeoutSec)
{
    const Send& oldest = s.owed[fits.front()];
    const long longestMs = MillisecondsSince(oldest.sentAt, at);
    if (fits.size() == 1) {
        LearnMeasured(s, oldest.request, longestMs, timeoutSec);
        return;
    }
    const Send& newest = s.owed[fits.back()];
    const long leastMs = MillisecondsSince(newest.sentAt, at);
    const bool oneRequest = std::all_of(fits.begin(), fits.end(),
                                        [&](std::size_t i) { return s.owed[i].requestId == oldest.requestId; });
    if (oneRequest && longestMs <= TimeoutMs(timeoutSec)) {
        LearnMeasured(s, oldest.request, longestMs, timeoutSec);
        return;
    }
    LearnLateAtLeast(s, leastMs, timeoutSec);
    if (oneRequest) {
        // It answers no later than that now, whatever it took before.
        s.lateMs = std::min(s.lateMs, longestMs);
        s.unsureMs = longestMs;
        s.unsureRequest = 0;
    }
}

void AnswerLedger::LearnMeasured(Station& s, std::string_view request, long answerMs, int timeoutSec)
{
    s.unsureMs = 0;
    const std::size_t command = CommandIndex(request);
    if (answerMs > TimeoutMs(timeoutSec)) {
        // Found late: every command waits its answer time until it answers
        // in time again.
        if (s.lateMs <= TimeoutMs(timeoutSec))
            s.inTime.fill(false);
        s.lateMs = answerMs;
        s.inTime[command] = false;
        s.inTimeStreak = 0;
        return;
    }
    s.inTime[command] = true;
    if (++s.inTimeStreak >= kInTimeAnswersToForget)
        s.lateMs = 0;
}

void AnswerLedger::LearnLateAtLeast(Station& s, long leastMs, int timeoutSec)
{
    if (leastMs <= TimeoutMs(timeoutSec))
        return;
    if (s.lateMs <= TimeoutMs(timeoutSec)) {
        s.inTime.fill(false);
        s.lateMs = 0;
    }
    s.lateMs = std::max(s.lateMs, leastMs);
    s.inTimeStreak = 0;
}

AnswerLedger::Unreadable AnswerLedger::NoteUnreadableAnswer(std::string_view line, int station, int channel,
                                                            long requestId)
{
    // The station its digits name, where they read; else the request's.
    const std::optional<int> named = DecimalAt(line, kAnswerStationPos, kAnswerStationDigits);
    const bool namesStation = named && StationTable::IsStation(*named);
    const int lineStation = namesStation ? *named : station;
    const bool sound = AnswerStation(line).has_value();
    // The oldest send of each station that the line answers but for one
    // thing wrong with it: a line read whole, its echo or its number; a line
    // with a wrong block check, one garbled character, in its station's
    // digits or elsewhere.
    struct Candidate {
        int station;
        std::size_t index;
    };
    std::vector<Candidate> candidates;
    const unsigned blockCheck = sound ? 0U : static_cast<unsigned>(AnswerPart::BlockCheck);
    for (int other = StationTable::kFirstStation; other <= StationTable::kLastStation; ++other) {
        const std::deque<Send>& owed = StationOf(other).owed;
        const auto fits = [&](const Send& send) {
            if (send.channel != channel)
                return false;
            if (other != lineStation)
                return HasAnswerShape(line, send.request, AnswerPart::Station | blockCheck);
            return HasAnswerShape(line, send.request, sound ? AnswerPart::Echo : AnswerPart::BlockCheck);
        };
        const auto oldest = std::find_if(owed.begin(), owed.end(), fits);
        if (oldest != owed.end())
            candidates.push_back({other, static_cast<std::size_t>(oldest - owed.begin())});
    }
    if (candidates.size() == 1) {
        Station& s = StationOf(candidates.front().station);
        const bool own = s.owed[candidates.front().index].requestId == requestId;
        Settle(s, candidates.front().index);
        return own ? Unreadable::SendTaken : Unreadable::Nothing;
    }
    // A line that may answer the sends of two stations says nothing of
    // either; another station's says nothing of the request.
    const bool ofRequestStation = lineStation == station && Owes(station, requestId);
    return candidates.empty() && ofRequestStation ? Unreadable::SendKept : Unreadable::Nothing;
}

bool AnswerLedger::NoteCutAnswer(std::string_view bytes, int channel, long requestId)
{
    const std::optional<int> station = DecimalAt(bytes, kAnswerStationPos, kAnswerStationDigits);
    const std::string_view echo = EchoOf(bytes);
    if (!station || !StationTable::IsStation(*station) || echo.empty())
        return false;
    Station& s = StationOf(*station);
    const auto oldest = std::find_if(s.owed.begin(), s.owed.end(), [&](const Send& send) {
        return send.channel == channel && CommandOf(send.request) == echo;
    });
    if (oldest == s.owed.end())
        return false;
    const bool own = oldest->requestId == requestId;
    Settle(s, static_cast<std::size_t>(oldest - s.owed.begin()));
    return own;
}

int AnswerLedger::OwedSends(int station, long requestId) const
{
    if (!StationTable::IsStation(station))
        return 0;
    const std::deque<Send>& owed = StationOf(station).owed;
    return static_cast<int>(std::count_if(owed.begin(), owed.end(), [&](const Send& s) { return s.requestId == requestId; }));
}

std::optional<std::size_t> AnswerLedger::OldestOwedLike(int station, int channel, std::string_view request) const
{
    if (!StationTable::IsStation(station))
        return std::nullopt;
    const std::deque<Send>& owed = StationOf(station).owed;
    const auto found = std::find_if(owed.begin(), owed.end(), [&](const Send& s) {
        return s.channel == channel && AnswersLookAlike(s.request, request);
    });
    return found != owed.end() ? std::optional(static_cast<std::size_t>(found - owed.begin())) : std::nullopt;
}

void AnswerLedger::DropChannel(int channel)
{
    for (Station& s : m_stations)
        std::erase_if(s.owed, [&](const Send& send) { return send.channel == channel; });
}

int AnswerLedger::ChannelOwed() const
{
    for (const Station& s : m_stations)
        if (!s.owed.empty())
            return s.owed.back().channel;
    return -1;
}

long AnswerLedger::WaitMs(int station, std::string_view request, int timeoutSec) const
{
    if (!StationTable::IsStation(station))
        return 0;
    const Station& s = StationOf(station);
    const long timeoutMs = TimeoutMs(timeoutSec);
    const long lateMs = s.lateMs > timeoutMs && !s.inTime[CommandIndex(request)] ? s.lateMs : 0;
    const long unsureMs = s.unsureMs > timeoutMs ? s.unsureMs : 0;
    const long waitMs = std::max(lateMs, unsureMs);
    return waitMs > 0 ? waitMs + MarginOf(waitMs) : 0;
}

long AnswerLedger::LateAnswerMs(int station, int timeoutSec) const
{
    if (!StationTable::IsStation(station))
        return 0;
    const long lateMs = StationOf(station).lateMs;
    return lateMs > TimeoutMs(timeoutSec) ? lateMs : 0;
}

void AnswerLedger::ForgetLateness(int station)
{
    if (!StationTable::IsStation(station))
        return;
    Station& s = StationOf(station);
    s.lateMs = 0;
    s.unsureMs = 0;
    s.inTimeStreak = 0;
}
